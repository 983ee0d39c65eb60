// The update manifest as the server sends it: the document is decoded as the
// checker decodes it, then its platform section is read for this version
// and for the version named on the first line.
#include "fuzz_input.h"
#include "services/update_checker.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString version = newline < 0 ? UpdateManifest::runningVersion()
                                        : QString::fromUtf8(input.first(newline)).trimmed();
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const std::optional<QVariantMap> platform = UpdateManifest::platformData(document.object());
    if (!platform)
        return 0;
    for (const QString &asked : { version, UpdateManifest::runningVersion() }) {
        (void)UpdateManifest::pushOptOut(*platform, asked);
        (void)UpdateManifest::readStatus(*platform, asked, false);
        (void)UpdateManifest::readStatus(*platform, asked, true);
    }
    return 0;
}

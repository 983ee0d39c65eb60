// A link handed over by another start or the system: the title id it names,
// for a web site below a path and for the application's own scheme. The
// first line is the link; a second line, when given, is the site's address.
#include "fuzz_input.h"
#include "services/app_settings.h"
#include "services/deep_link_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static AppSettings settings;
    AppSettings::setInstance(&settings);
    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString link = QString::fromUtf8(newline < 0 ? input : input.first(newline));
    settings.websiteUrl = newline < 0 ? QStringLiteral("https://rudavizezarizi.com/app")
                                      : QString::fromUtf8(input.mid(newline + 1));
    const QString id = DeepLinkService::titleIdFromLink(link);
    if (!id.isEmpty() && !DeepLinkService::isValidTitleId(id))
        qFatal("the link \"%s\" opens the id \"%s\"", qPrintable(link), qPrintable(id));
    // On the usual site, the share link of the title, whatever its name, opens it again.
    if (!id.isEmpty() && newline < 0) {
        const QString shared = DeepLinkService::generateMovieLink(id, link);
        if (DeepLinkService::titleIdFromLink(shared) != id)
            qFatal("the share link \"%s\" does not open \"%s\"", qPrintable(shared), qPrintable(id));
    }
    return 0;
}

// A clicked push notification as another start hands it on: the command
// line's "--push <json>" and "--push-action <id>" are read, and the click's
// data decide what opens. The first line of the input is the action id, the
// rest the payload.
#include "fuzz_input.h"
#include "platform/app_links.h"
#include "services/push_payload.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString action = newline < 0 ? QString() : QString::fromUtf8(input.first(newline));
    const QString payload = QString::fromUtf8(newline < 0 ? input : input.mid(newline + 1));
    QStringList arguments { QStringLiteral("rudavizezarizi"), QStringLiteral("--push"), payload };
    if (!action.isEmpty())
        arguments << QStringLiteral("--push-action") << action;
    const AppLinks::PushArgument push = AppLinks::pushArgument(arguments);
    if (!push.valid)
        return 0;
    const PushClick click = PushClick::fromPayload(push.data, push.actionId);
    // Whatever opens is named by a digit or UUID id.
    static const QRegularExpression id(QStringLiteral(
            "\\A(?:[0-9]{1,19}|[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})\\z"));
    if (click.kind != PushClick::Kind::None && !id.match(click.id).hasMatch())
        qFatal("a push click opens the id \"%s\"", qPrintable(click.id));
    return 0;
}

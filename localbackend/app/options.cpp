/*
 * Turns the command line into an Options value or a message saying why it could not. Options left
 * out arrive as their default text and go through the same checks as typed ones. The first failed
 * check ends the parse, and fields set before it keep their new values, so the result should be
 * used only after true.
 */
#include "app/options.h"

#include <QCommandLineParser>

namespace localbackend {

namespace {

// Leaves port untouched on failure. toUInt refuses empty, negative and non-numeric text; the range
// test is needed because the cast would turn 65536 into 0.
bool parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

} // namespace

bool Options::parse(const QStringList &arguments, Options *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The local back end: REST, auth, realtime, storage and functions of the hosted back end, "
        "and a media server, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder (kept across runs)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Main port; 0 picks a free one."),
                                  QStringLiteral("P"), QStringLiteral("54321"));
    const QCommandLineOption mediaPort(QStringLiteral("media-port"),
                                       QStringLiteral("Media server port; 0 picks a free one."),
                                       QStringLiteral("M"), QStringLiteral("54322"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("demo (default) or none."),
                                  QStringLiteral("KIND"), QStringLiteral("demo"));
    const QCommandLineOption mediaDir(QStringLiteral("media-dir"), QStringLiteral("Folder the media server serves."),
                                      QStringLiteral("D"), QStringLiteral(LOCALBACKEND_DEFAULT_MEDIA_DIR));
    const QCommandLineOption expiry(QStringLiteral("jwt-expiry"),
                                    QStringLiteral("Lifetime of access tokens in seconds."),
                                    QStringLiteral("S"), QStringLiteral("3600"));
    parser.addOptions({data, port, mediaPort, seed, mediaDir, expiry});
    // parse reports a bad command line through its result, where process would end the program, so
    // the caller decides what to print.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // Help also returns false, with the help text in error, so the caller cannot tell it from a
    // failure by the result alone. It is tested before the required --data so that --help works by
    // itself.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return false;
    }
    if (!parser.isSet(data)) {
        *error = QStringLiteral("--data DIR is required");
        return false;
    }
    options->dataDir = parser.value(data);
    options->mediaDir = parser.value(mediaDir);
    options->seed = parser.value(seed);
    // The comparison is exact, so Demo with a capital is refused.
    if (options->seed != QStringLiteral("demo") && options->seed != QStringLiteral("none")) {
        *error = QStringLiteral("--seed must be demo or none");
        return false;
    }
    // The ports are read in order, so a bad main port leaves mediaPort as it was.
    if (!parsePort(parser.value(port), &options->port) || !parsePort(parser.value(mediaPort), &options->mediaPort)) {
        *error = QStringLiteral("ports must be numbers from 0 to 65535");
        return false;
    }
    bool ok = false;
    options->accessTokenSeconds = parser.value(expiry).toInt(&ok);
    // ok catches text that is not a number or does not fit an int; 0 and negative numbers parse
    // well and need the second test.
    if (!ok || options->accessTokenSeconds < 1) {
        *error = QStringLiteral("--jwt-expiry must be a positive number of seconds");
        return false;
    }
    return true;
}

} // namespace localbackend

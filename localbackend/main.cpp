/*
 * Starts the backend from the command line, prints its ready lines and runs the event loop until
 * the application quits. Exit code 2 means bad options and 1 a failed start.
 */
#include "app/backend.h"
#include "app/options.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Posters are painted without a window, whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("localbackend"));

    localbackend::Options options;
    QString error;
    if (!localbackend::Options::parse(QCoreApplication::arguments(), &options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    localbackend::Backend backend(options);
    if (!backend.start(&error)) {
        std::fprintf(stderr, "localbackend: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString &line : backend.readyLines())
        std::printf("%s\n", qPrintable(line));
    // Piped output is normally buffered in blocks, so without this a waiting parent process might
    // not see the lines while exec runs.
    std::fflush(stdout);
    return app.exec();
}

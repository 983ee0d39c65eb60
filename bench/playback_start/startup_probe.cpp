// Start-up probe: a Qt Quick window, as the client's first one, that prints
// its resident memory once its first frame is on screen and ends. Built twice,
// with and without libmpv linked, to show what loading it at start costs.
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(640, 360);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("ready %ld\n", residentKiB());
        std::fflush(stdout);
        std::_Exit(0);
    }, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

#pragma once

#include <QTcpServer>
#include <QUrl>

namespace testsupport {

// A peer on 127.0.0.1 that accepts every connection and keeps it open, but
// never reads from it or answers: what a stalled server looks like.
class SilentServer : public QTcpServer
{
public:
    explicit SilentServer(QObject *parent = nullptr);

    // Listens on a free port; false when it cannot.
    bool start();
    QUrl url() const;
};

} // namespace testsupport

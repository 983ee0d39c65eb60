#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The support centre's actions: the in-app chat and channel, and the
// service's addresses, opened in the system browser.
class ContactScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    Q_INVOKABLE void openChatPage();
    Q_INVOKABLE void openChannelPage();
    Q_INVOKABLE bool openWhatsappChannel();
    Q_INVOKABLE bool openTelegramChannel();
    Q_INVOKABLE bool openWebsite();
    Q_INVOKABLE bool openDonation();
    Q_INVOKABLE static bool isWide(qreal windowWidth) { return windowWidth > 900; }

    // Opens an http(s) address; anything else, or a browser that refuses it,
    // writes "Could not launch <address>" to the diagnostic output.
    static bool openAddress(const QString &address);
};

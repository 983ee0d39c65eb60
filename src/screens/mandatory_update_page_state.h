#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The mandatory update page's state: the release notes to show and the
// download page to open, both from the manifest's platform section.
class MandatoryUpdatePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap platformData READ platformData WRITE setPlatformData NOTIFY platformDataChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY platformDataChanged)
public:
    using QObject::QObject;

    QVariantMap platformData() const { return m_platformData; }
    void setPlatformData(const QVariantMap &platformData);
    // The section's "releaseNotes", or the standing text when it has none.
    QString releaseNotes() const;

    // Opens "websiteUrl" in the system's browser when it is a web address
    // (http or https with a host); whether the browser took it.
    Q_INVOKABLE bool downloadFromWebsite() const;

    static bool isWebAddress(const QUrl &url);

Q_SIGNALS:
    void platformDataChanged();

private:
    QVariantMap m_platformData;
};

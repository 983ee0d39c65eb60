#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The settings screen: the theme choice, the storage figures of the
// downloads, and clearing the downloads, the gallery copies and the cache.
// The figures come from the download controller's summary and are read anew
// when the screen is built and each time the management sheet opens.
class SettingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool calculating READ calculating NOTIFY storageChanged)
    Q_PROPERTY(QString totalSizeFormatted READ totalSizeFormatted NOTIFY storageChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY storageChanged)
    Q_PROPERTY(int completedDownloads READ completedDownloads NOTIFY storageChanged)
    Q_PROPERTY(int activeDownloads READ activeDownloads NOTIFY storageChanged)
    Q_PROPERTY(int downloadCount READ downloadCount NOTIFY storageChanged)
    // "0 B • 0 downloads", or "Calculating usage..." while the figures come.
    Q_PROPERTY(QString downloadsSubtitle READ downloadsSubtitle NOTIFY storageChanged)
public:
    explicit SettingScreenState(QObject *parent = nullptr);

    bool calculating() const { return m_calculating; }
    QString totalSizeFormatted() const;
    int fileCount() const { return m_summary.value(QStringLiteral("fileCount")).toInt(); }
    int completedDownloads() const { return m_summary.value(QStringLiteral("completedDownloads")).toInt(); }
    int activeDownloads() const { return m_summary.value(QStringLiteral("activeDownloads")).toInt(); }
    int downloadCount() const { return m_downloadCount; }
    QString downloadsSubtitle() const;

    Q_INVOKABLE void setLightTheme();
    Q_INVOKABLE void setDarkTheme();
    // Stores the platform's brightness of the moment as light or dark.
    Q_INVOKABLE void setSystemDefaultTheme();
    Q_INVOKABLE void refreshStorage();

    // The confirmations; each clears only on its confirming button.
    Q_INVOKABLE void confirmClearDownloads();
    Q_INVOKABLE void confirmClearGallery();
    Q_INVOKABLE void showClearCacheDialog();

    QCoro::Task<> clearAllDownloads();
    // Empties the image disk cache and forgets the media-server credentials;
    // downloads and their partial data stay.
    void clearCacheNow();

Q_SIGNALS:
    void storageChanged();

private:
    QCoro::Task<> loadStorage();

    bool m_calculating = false;
    QVariantMap m_summary;
    int m_downloadCount = 0;
    int m_generation = 0;
};

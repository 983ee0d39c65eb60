/*
 * Holds the platform section of the update manifest and reads the page's notes and download
 * address from it on demand, so a new section needs only one change signal.
 */
#include "mandatory_update_page_state.h"

#include "platform/system_browser.h"

void MandatoryUpdatePageState::setPlatformData(const QVariantMap &platformData)
{
    if (platformData == m_platformData)
        return;
    m_platformData = platformData;
    Q_EMIT platformDataChanged();
}

QString MandatoryUpdatePageState::releaseNotes() const
{
    const QVariant notes = m_platformData.value(QStringLiteral("releaseNotes"));
    // Only a string is accepted: a missing key, a number or a map gives the standing text, while
    // an empty string is returned as it is.
    if (notes.typeId() == QMetaType::QString)
        return notes.toString();
    return QStringLiteral("Critical security and performance updates are available.");
}

bool MandatoryUpdatePageState::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
            && !url.host().isEmpty();
}

bool MandatoryUpdatePageState::downloadFromWebsite() const
{
    const QVariant address = m_platformData.value(QStringLiteral("websiteUrl"));
    if (address.typeId() != QMetaType::QString)
        return false;
    // Strict parsing makes a malformed address invalid instead of repairing it. isWebAddress()
    // then fails and the browser is not called.
    const QUrl url(address.toString(), QUrl::StrictMode);
    return isWebAddress(url) && SystemBrowser::instance().open(url);
}

/*
 * Sends the support centre's buttons to their targets: the two in-app pages are pushed as named
 * routes, while the four outside addresses are read from AppSettings at the moment of the call and
 * go through openAddress, whose bool tells the caller whether the browser took them.
 */
#include "contact_screen_state.h"

#include "platform/navigator.h"
#include "platform/system_browser.h"
#include "routes.h"
#include "screens/mandatory_update_page_state.h"
#include "services/app_settings.h"

#include <QDebug>

void ContactScreenState::openChatPage()
{
    Navigator::instance().pushNamed(Routes::Chat);
}

void ContactScreenState::openChannelPage()
{
    Navigator::instance().pushNamed(Routes::Channel);
}

bool ContactScreenState::openWhatsappChannel()
{
    return openAddress(AppSettings::instance().whatsappUrl);
}

bool ContactScreenState::openTelegramChannel()
{
    return openAddress(AppSettings::instance().telegramUrl);
}

bool ContactScreenState::openWebsite()
{
    return openAddress(AppSettings::instance().websiteUrl);
}

bool ContactScreenState::openDonation()
{
    return openAddress(AppSettings::instance().donationUrl);
}

bool ContactScreenState::openAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // The address test comes first, so the browser is not handed an address that fails it.
    if (MandatoryUpdatePageState::isWebAddress(url) && SystemBrowser::instance().open(url))
        return true;
    qWarning().noquote() << QStringLiteral("Could not launch ") + address;
    return false;
}

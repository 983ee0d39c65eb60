#pragma once

#include "platform/installed_instance.h"

#include <QString>
#include <QStringList>

class EnvFile;

// Addresses the client needs that are settings rather than code: each may be
// given in the environment file, else the hosted service's own is used.
class AppSettings : public InstalledInstance<AppSettings>
{
public:
    void load(const EnvFile &env);

    // The public page the splash screen probes ("PROBE_URL").
    QString probeUrl = QStringLiteral("https://www.google.com");
    // The update manifest ("MANIFEST_URL").
    QString manifestUrl = QStringLiteral("https://rudavizezarizi.web.app/update.json");
    // The service's web site, base of share links ("WEBSITE_URL").
    QString websiteUrl = QStringLiteral("https://rudavizezarizi.com");
    // The support centre's channels and donation page ("WHATSAPP_URL",
    // "TELEGRAM_URL", "DONATION_URL").
    QString whatsappUrl = QStringLiteral("https://whatsapp.com/channel/rudavizezarizi");
    QString telegramUrl = QStringLiteral("https://t.me/rudavizezarizi");
    QString donationUrl = QStringLiteral("https://rudavizezarizi.com/support");
    // The sign-in screen's forgot-password page ("FORGOT_PASSWORD_URL").
    QString forgotPasswordUrl = QStringLiteral("https://rudavizezarizi.com/features/auth/forgot-password");
    // The sign-up screen's terms of use and privacy pages ("TERMS_URL", "PRIVACY_URL").
    QString termsUrl = QStringLiteral("https://rudavizezarizi.com/terms");
    QString privacyUrl = QStringLiteral("https://rudavizezarizi.com/privacy");
    // The video site's embedded player: its player script ("<address>/iframe_api")
    // and its player pages ("TRAILER_EMBED_URL").
    QString trailerEmbedUrl = QStringLiteral("https://www.youtube.com");
    // The identity provider's desktop client id when the environment file
    // names none ("GOOGLE_DESKTOP_CLIENT_ID" there takes precedence).
    QString googleDesktopClientId = QStringLiteral("rudavizezarizi-desktop.apps.googleusercontent.com");
    // The image service that cast photos and episode stills are read from
    // ("IMAGE_BASE_URL").
    QString imageBaseUrl = QStringLiteral("https://image.tmdb.org");
    // The display names of the search filter's three VJ choices, ids "1" to
    // "3" ("SEARCH_VJ_NAMES", separated by commas).
    QStringList searchVjNames { QStringLiteral("VJ 1"), QStringLiteral("VJ 2"), QStringLiteral("VJ 3") };
    // The VJ named by the search screen's example "VJ <name>" ("SEARCH_EXAMPLE_VJ").
    QString searchExampleVj = QStringLiteral("Junior");
};

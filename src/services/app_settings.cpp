/*
 * Overlays the built-in defaults with values from the environment file; a key that is missing or
 * empty leaves its field as it was.
 */
#include "app_settings.h"

#include "platform/env_file.h"

void AppSettings::load(const EnvFile &env)
{
    const auto take = [&env](const char *key, QString &field) {
        const QString name = QString::fromLatin1(key);
        if (env.contains(name) && !env.value(name).isEmpty())
            field = env.value(name);
    };
    take("PROBE_URL", probeUrl);
    take("MANIFEST_URL", manifestUrl);
    take("WEBSITE_URL", websiteUrl);
    take("WHATSAPP_URL", whatsappUrl);
    take("TELEGRAM_URL", telegramUrl);
    take("DONATION_URL", donationUrl);
    take("FORGOT_PASSWORD_URL", forgotPasswordUrl);
    take("TERMS_URL", termsUrl);
    take("PRIVACY_URL", privacyUrl);
    take("TRAILER_EMBED_URL", trailerEmbedUrl);
    take("GOOGLE_DESKTOP_CLIENT_ID", googleDesktopClientId);
    take("SEARCH_EXAMPLE_VJ", searchExampleVj);
    take("IMAGE_BASE_URL", imageBaseUrl);
    QString vjNames;
    take("SEARCH_VJ_NAMES", vjNames);
    if (!vjNames.isEmpty()) {
        const QStringList names = vjNames.split(QLatin1Char(','));
        // Names replace the defaults by position and a blank entry keeps its default, so "A,,C"
        // changes the first and third names only. The list never grows: a fourth name is ignored.
        for (qsizetype i = 0; i < searchVjNames.size() && i < names.size(); ++i) {
            if (!names.at(i).trimmed().isEmpty())
                searchVjNames[i] = names.at(i).trimmed();
        }
    }
}

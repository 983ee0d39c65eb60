/*
 * Turns incoming links into title ids, and titles into share texts carrying links of the same
 * shape. initialize connects AppLinks to handleDeepLink, which emits titleRequested only when
 * titleIdFromLink finds an id. Both directions read the site address from AppSettings on each
 * call, so a changed setting applies to the next link. The static methods share one instance,
 * whose flag and connection are set by initialize and reset by dispose.
 */
#include "deep_link_service.h"

#include "app_settings.h"
#include "platform/app_links.h"
#include "platform/detached_task.h"
#include "platform/share_sheet.h"
#include "utils/constants.h"

#include <QDebug>
#include <QJSEngine>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// The site's path segments that a link must start with ("" for the root).
QStringList sitePathSegments(const QUrl &site)
{
    return site.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Anything but http counts as https; isSiteLink has limited the link's own scheme to these two
// before asking.
int defaultPort(const QString &scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;
}

// An http(s) address of the site's host and port (a port written out that is
// its scheme's default counts as none), without user information.
bool isSiteLink(const QUrl &url, const QUrl &site)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    // A site setting without a host matches nothing; otherwise it would equal a link that has no
    // host either.
    if (site.host().isEmpty() || url.host().compare(site.host(), Qt::CaseInsensitive) != 0)
        return false;
    // An absent port is -1, and a written default is turned into the same -1. The default follows
    // each address's own scheme, so an http link with port 80 matches an https site with no port
    // given.
    const auto port = [](const QUrl &address) {
        const int given = address.port();
        return given == defaultPort(address.scheme()) ? -1 : given;
    };
    return port(url) == port(site) && url.userInfo().isEmpty();
}

// The link's segments after the site's own path (or, for the application's
// scheme, from its host on); empty when the link is neither.
std::optional<QStringList> titleSegments(const QUrl &url)
{
    // In a link of the application's scheme the first word after "//" parses as the host, so
    // "movie" has to be put back in front of the path's "42".
    if (url.scheme().compare(DeepLinkService::kAppScheme, Qt::CaseInsensitive) == 0) {
        QStringList segments;
        if (!url.host().isEmpty())
            segments.append(url.host());
        segments += url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return segments;
    }
    const QUrl site(AppSettings::instance().websiteUrl);
    if (!isSiteLink(url, site))
        return std::nullopt;
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList prefix = sitePathSegments(site);
    // Compared segment by segment, not as text: a site under "/app" accepts "/app/movie/42",
    // leaving "movie" and "42", but not "/application/movie/42".
    if (segments.size() < prefix.size() || segments.mid(0, prefix.size()) != prefix)
        return std::nullopt;
    return segments.mid(prefix.size());
}

// The title is encoded as a URI component: all but letters, digits and
// "-_.!~*'()" are percent-encoded.
QString titleLink(const char *kind, const QString &id, const QString &title)
{
    QString base = AppSettings::instance().websiteUrl;
    // A site address ending in "/" would otherwise give a double slash before the kind.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // For a film with id 42 and title "Tom & Jerry" this appends
    // "/movie/42?title=Tom%20%26%20Jerry"; a raw "&" would end the title parameter early.
    return base + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') + id + QStringLiteral("?title=")
            + QString::fromUtf8(QUrl::toPercentEncoding(title, "!*'()"));
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

DeepLinkService &DeepLinkService::instance()
{
    static DeepLinkService service;
    return service;
}

DeepLinkService *DeepLinkService::create(QQmlEngine *, QJSEngine *)
{
    // The instance is a function-local static, so the QML engine must not take ownership and
    // delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void DeepLinkService::initialize()
{
    DeepLinkService &service = instance();
    // A second connection would announce each later link twice.
    if (service.m_initialized)
        return;
    service.m_initialized = true;
    qDebug() << "Deep Link: Initializing on platform: windows";
    AppLinks &links = AppLinks::instance();
    const QString initial = links.initialLink();
    if (!initial.isEmpty()) {
        // Taken once: a later initialize does not open it again.
        links.setInitialLink({});
        QTimer::singleShot(kInitialLinkDelayMs, &service, [initial] { handleDeepLink(initial); });
    }
    service.m_linkSubscription = connect(&links, &AppLinks::linkReceived, &service, &DeepLinkService::handleDeepLink);
}

void DeepLinkService::handleDeepLink(const QString &link)
{
    // A refused link gives an empty id and is dropped without a signal.
    const QString id = titleIdFromLink(link);
    if (!id.isEmpty())
        Q_EMIT instance().titleRequested(id);
}

void DeepLinkService::dispose()
{
    DeepLinkService &service = instance();
    disconnect(service.m_linkSubscription);
    service.m_linkSubscription = {};
    // Clearing the flag is what lets a later initialize connect again.
    service.m_initialized = false;
}

QString DeepLinkService::titleIdFromLink(const QString &link)
{
    if (link.size() > AppLinks::kMaxLinkBytes)
        return {};
    // Strict mode makes a malformed address invalid, where the tolerant default would try to
    // repair it.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.hasFragment())
        return {};
    const std::optional<QStringList> segments = titleSegments(url);
    if (!segments || segments->size() < 2)
        return {};
    // Segments were percent-decoded before the split, so an encoded "%2e%2e" is caught here as
    // well. Only whole segments count; a name such as "a..b" is not refused here.
    if (segments->contains(QStringLiteral("..")) || segments->contains(QStringLiteral(".")))
        return {};
    const QString &kind = segments->at(0);
    if (kind != QLatin1String("movie") && kind != QLatin1String("series"))
        return {};
    // Further segments are ignored: "series/42/season/1" still names title 42.
    const QString &id = segments->at(1);
    return isValidTitleId(id) ? id : QString();
}

bool DeepLinkService::isValidTitleId(const QString &id)
{
    // \A and \z bind the whole string, whereas "$" would also match before a final newline and let
    // "42\n" through.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,%1}\\z").arg(kMaxIdLength));
    static const QRegularExpression uuid(
            QStringLiteral("\\A[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\z"));
    return digits.match(id).hasMatch() || uuid.match(id).hasMatch();
}

QString DeepLinkService::generateMovieLink(const QString &id, const QString &title)
{
    return titleLink("movie", id, title);
}

QString DeepLinkService::generateSeriesLink(const QString &id, const QString &title)
{
    return titleLink("series", id, title);
}

// Each detail that is missing leaves out its whole line. A film with only the year 2020 gives the
// heading, a blank line, the year line, another blank line and the link. The link carries the
// title as formatted here, including the "Unknown" fallback.
DeepLinkService::ShareContent DeepLinkService::shareContent(const QVariantMap &item, Kind kind)
{
    const bool movie = kind == Kind::Movie;
    const QString raw = textOf(item.value(QStringLiteral("title")));
    const QString title = Constants::formatTitle(
            raw.isEmpty() ? (movie ? QStringLiteral("Unknown Movie") : QStringLiteral("Unknown Series")) : raw);
    const QString id = textOf(item.value(QStringLiteral("id")));
    const QString link = movie ? generateMovieLink(id, title) : generateSeriesLink(id, title);
    QString year = textOf(item.value(QStringLiteral("release_year")));
    if (year.isEmpty())
        year = textOf(item.value(QStringLiteral("year")));
    const QString voice = textOf(item.value(QStringLiteral("vj")).toMap().value(QStringLiteral("name")));
    QString genres;
    const QVariant genre = item.value(QStringLiteral("genre"));
    // A genre that is not a list is left out rather than shown as raw text.
    if (genre.typeId() == QMetaType::QVariantList || genre.typeId() == QMetaType::QStringList)
        genres = genre.toStringList().join(QStringLiteral(", "));
    const QVariant seasonList = item.value(QStringLiteral("seasons"));
    // Only the number of entries is used; anything but a list counts as 0, which drops the line.
    const qsizetype seasons = seasonList.typeId() == QMetaType::QVariantList ? seasonList.toList().size() : 0;

    const QChar quote(u'"');
    QString text = (movie ? QStringLiteral("🎬 Check out ") : QStringLiteral("📺 Check out ")) + quote + title + quote
            + (movie ? QStringLiteral(" on VantoraTV!") : QStringLiteral(" series on VantoraTV!"))
            + QStringLiteral("\n\n");
    if (!year.isEmpty())
        text += QStringLiteral("📅 Year: ") + year + QLatin1Char('\n');
    if (!voice.isEmpty())
        text += QStringLiteral("🎤 Voice: ") + voice + QLatin1Char('\n');
    if (!genres.isEmpty())
        text += QStringLiteral("🎭 Genre: ") + genres + QLatin1Char('\n');
    if (!movie && seasons > 0)
        text += QStringLiteral("🎬 Seasons: ") + QString::number(seasons) + QLatin1Char('\n');
    text += QStringLiteral("\n🔗 ") + link;
    return { text, QStringLiteral("Watch ") + title + QStringLiteral(" on VantoraTV") };
}

// Nothing here waits, but as a coroutine it keeps an exception from building or sharing the text
// in the returned task instead of throwing it at the caller.
QCoro::Task<> DeepLinkService::shareMovie(QVariantMap item)
{
    const ShareContent content = shareContent(item, Kind::Movie);
    ShareSheet::share(content.text, content.subject);
    co_return;
}

QCoro::Task<> DeepLinkService::shareSeries(QVariantMap item)
{
    const ShareContent content = shareContent(item, Kind::Series);
    ShareSheet::share(content.text, content.subject);
    co_return;
}

void DeepLinkService::shareMovieItem(const QVariantMap &item)
{
    startDetached(shareMovie(item), QStringLiteral("Sharing a film"));
}

void DeepLinkService::shareSeriesItem(const QVariantMap &item)
{
    startDetached(shareSeries(item), QStringLiteral("Sharing a series"));
}

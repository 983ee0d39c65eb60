/*
 * Builds the routes that lead from a browse row to its full screen or to a title's details, and
 * opens them through the Navigator. openMore() prefers the route from moreRoute() and falls back
 * to a grid that needs no lookup, since the items travel with it. The details functions share
 * detailsRoute(), whose empty result marks a title that cannot be opened.
 */
#include "row_navigation.h"

#include "platform/navigator.h"
#include "platform/route_entry.h"
#include "routes.h"
#include "utils/feedback.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

QString component(const QString &text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}

// Form encoding: a space is "+", a "+" of the text "%2B".
QString queryValue(const QString &text)
{
    // Replacing after the encoding is what makes this exact: a "%20" typed in the text has become
    // "%2520" by now and does not match.
    return component(text).replace(QLatin1String("%20"), QLatin1String("+"));
}

bool isShown(const QString &route)
{
    // There may be no current route, which counts as not shown. The whole name is compared, query
    // included.
    const RouteEntry *current = Navigator::instance().current();
    return current && current->name() == route;
}

bool hasRowId(const QString &id)
{
    // The text "N_A" is treated like a missing id.
    return !id.isEmpty() && id != QLatin1String("N_A");
}

void openGrid(const QString &title, const QVariantList &items)
{
    Navigator &navigator = Navigator::instance();
    // Keeps repeated presses from stacking grids. The name alone is compared, so a grid on show
    // also blocks one for another row.
    if (isShown(Routes::RowGrid))
        return;
    navigator.pushNamed(Routes::RowGrid, QVariantMap { { "title", title }, { "items", items } });
}

} // namespace

QString RowNavigation::moreRoute(const QString &title, const QString &id, const QString &contentType)
{
    // The content type picks the path: "movies" with title "Sci Fi" and id "12" gives
    // "/movie-row/Sci%20Fi?title=Sci+Fi&id=12". The same title is encoded differently before and
    // after the "?".
    QString path;
    if (contentType == QLatin1String("movies"))
        path = QStringLiteral("/movie-row/") + component(title);
    else if (contentType == QLatin1String("series"))
        path = QStringLiteral("/series-row/") + component(title);
    else
        path = QStringLiteral("/home-row/") + component(id);
    return path + QStringLiteral("?title=") + queryValue(title) + QStringLiteral("&id=") + queryValue(id);
}

void RowNavigation::openMore(const QString &title, const QString &id, const QString &contentType,
                             const QVariantList &items)
{
    // Checked before a route is built, and for genre rows too, although their path uses the title.
    if (!hasRowId(id)) {
        openGrid(title, items);
        return;
    }
    Navigator &navigator = Navigator::instance();
    const QString route = moreRoute(title, id, contentType);
    if (isShown(route))
        return;
    // A false result means the route was not opened, so the row's own items are shown instead.
    if (!navigator.pushNamed(route))
        openGrid(title, items);
}

QString RowNavigation::detailsRoute(const QVariantMap &item)
{
    const QString id = item.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return {};
    return QStringLiteral("/movie-details/") + component(id);
}

void RowNavigation::openDetails(const QVariantMap &item)
{
    const QString route = detailsRoute(item);
    // The item travels along as the route's argument. A title without id is ignored silently here.
    if (!route.isEmpty())
        Navigator::instance().pushNamed(route, item);
}

void RowNavigation::openSlide(const QVariantMap &item)
{
    // Tests the id first because openDetails() would give the viewer no sign of a failure.
    if (detailsRoute(item).isEmpty()) {
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"),
                                         QStringLiteral("Invalid content. Please try selecting another item."),
                                         3000, true);
        return;
    }
    openDetails(item);
}

void RowNavigation::replaceDetails(const QVariantMap &item)
{
    const QString route = detailsRoute(item);
    if (!route.isEmpty())
        Navigator::instance().replaceNamed(route, item);
}

/*
 * Matches a name against the route patterns, builds an entry for the page and keeps the entries in
 * a stack whose last element is the current page. Opening and popping both go through apply(),
 * which changes the stack, then signals, then retires the entries that left. Without a mirror a
 * retired entry is deleted at once; with one it is only disposed and waits for release(). Routes
 * have to be defined before their names are opened.
 */
#include "navigator.h"

#include "dialog_service.h"
#include "snack_bar_queue.h"

#include <QJSEngine>
#include <QUrlQuery>

namespace {

QStringList pathSegments(const QString &path)
{
    // Empty parts are dropped, so leading, trailing and doubled slashes make no difference, and
    // "/" has no segments.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

Navigator::Navigator(DialogService &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
{
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QUrl Navigator::pageUrl(const QString &relativePath)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/") + relativePath);
}

void Navigator::defineRoute(const QString &pattern, const QUrl &page,
                            RouteTransition::Kind transition, Binding binding)
{
    m_routes.append({ pathSegments(pattern), page, transition, std::move(binding), pattern });
}

RouteEntry *Navigator::makeNamed(const QString &name, const QVariant &arguments,
                                 std::optional<RouteTransition::Kind> transition)
{
    const QUrl url(name);
    // Split while still percent-encoded, so an encoded slash stays inside its segment: "/a/b%2Fc"
    // gives "a" and, once decoded, "b/c".
    const QStringList segments = pathSegments(url.path(QUrl::FullyEncoded));
    // The first match in definition order wins: with "/a/:id" defined before "/a/new", the name
    // "/a/new" opens the former with id "new".
    for (const Definition &route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        QVariantMap parameters;
        bool matches = true;
        for (int i = 0; i < segments.size() && matches; ++i) {
            const QString &want = route.segments[i];
            const QString got = QUrl::fromPercentEncoding(segments[i].toUtf8());
            if (want.startsWith(QLatin1Char(':')))
                parameters.insert(want.mid(1), got);
            else
                matches = want == got;
        }
        if (!matches)
            continue;
        // Form encoding: a "+" of the query is a space ("%2B" is the sign).
        const QUrlQuery query(url.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%20")));
        const auto queryItems = query.queryItems(QUrl::FullyDecoded);
        // Inserted after the path parameters, so a query item of the same key replaces one:
        // "/a/1?id=2" on "/a/:id" gives id "2".
        for (const auto &[key, value] : queryItems)
            parameters.insert(key, value);
        auto *entry = new RouteEntry({ name, route.pattern, parameters, arguments, route.page,
                                       transition.value_or(route.transition) },
                                     this);
        // The binding prepares what the page finds when it is built.
        if (route.binding)
            route.binding(*entry);
        return entry;
    }
    return nullptr;
}

bool Navigator::isCurrent(const QString &name) const
{
    return current() && current()->name() == name;
}

bool Navigator::openNamed(Operation op, const QString &name, const QVariant &arguments,
                          std::optional<RouteTransition::Kind> transition)
{
    // Opening the shown route again over or in place of itself does nothing;
    // replacing the whole stack always happens.
    if (op != ReplaceAll && isCurrent(name))
        return false;
    // Made before the stack is touched, so a name without a route leaves it unchanged.
    RouteEntry *entry = makeNamed(name, arguments, transition);
    if (!entry)
        return false;
    apply(op, entry);
    return true;
}

bool Navigator::pushNamed(const QString &name, const QVariant &arguments)
{
    return openNamed(Push, name, arguments, std::nullopt);
}

bool Navigator::replaceNamed(const QString &name, const QVariant &arguments)
{
    return openNamed(Replace, name, arguments, std::nullopt);
}

bool Navigator::replaceAllNamed(const QString &name, const QVariant &arguments)
{
    return openNamed(ReplaceAll, name, arguments, std::nullopt);
}

bool Navigator::pushNamed(const QString &name, const QVariant &arguments,
                          RouteTransition::Kind transition)
{
    return openNamed(Push, name, arguments, transition);
}

bool Navigator::replaceNamed(const QString &name, const QVariant &arguments,
                             RouteTransition::Kind transition)
{
    return openNamed(Replace, name, arguments, transition);
}

bool Navigator::replaceAllNamed(const QString &name, const QVariant &arguments,
                                RouteTransition::Kind transition)
{
    return openNamed(ReplaceAll, name, arguments, transition);
}

bool Navigator::canPop() const
{
    return m_dialogs.count() > 0 || m_stack.size() > 1;
}

bool Navigator::maybePop()
{
    if (m_dialogs.dismissTop())
        return true;
    if (m_stack.size() <= 1)
        return false;
    apply(Pop, nullptr);
    return true;
}

void Navigator::back()
{
    if (SnackBarQueue::titled().dismissCurrent())
        return;
    maybePop();
}

bool Navigator::popIfCurrent(const RouteEntry *entry)
{
    // The entry is compared by address and not dereferenced. The bottom page stays even when it is
    // the one asked for.
    if (!entry || m_stack.size() <= 1 || m_stack.last() != entry)
        return false;
    apply(Pop, nullptr);
    return true;
}

QStringList Navigator::names() const
{
    QStringList result;
    for (const RouteEntry *entry : m_stack)
        result.append(entry->name());
    return result;
}

// On a stack [A, B, C], Replace with D gives [A, B, D], ReplaceAll gives [D] and Pop gives [A, B].
void Navigator::apply(Operation op, RouteEntry *entry)
{
    QList<RouteEntry *> leaving;
    switch (op) {
    case Push:
        break;
    case Replace:
    case Pop:
        if (!m_stack.isEmpty())
            leaving.append(m_stack.takeLast());
        break;
    case ReplaceAll:
        leaving = m_stack;
        m_stack.clear();
        break;
    }
    if (entry)
        m_stack.append(entry);
    // Sent after the stack has changed but before the old entries are retired, so directly
    // connected slots see the new current() while the leaving entries still exist.
    Q_EMIT operation(op, entry);
    Q_EMIT stackChanged();
    for (RouteEntry *old : leaving)
        retire(old);
}

void Navigator::retire(RouteEntry *entry)
{
    entry->dispose();
    if (!m_mirrored)
        delete entry;
    // else the mirror releases it once its page is gone
}

void Navigator::attachMirror()
{
    m_mirrored = true;
}

void Navigator::release(RouteEntry *entry)
{
    // An entry still on the stack is ignored. Deletion waits for the event loop, so the entry
    // outlives the call that releases it.
    if (entry && !m_stack.contains(entry))
        entry->deleteLater();
}

void Navigator::reset()
{
    // Unlike apply(), this deletes the entries even with a mirror attached and emits no
    // operation(). The mirror flag is cleared as well, so attachMirror() has to be called again
    // before entries are kept for a mirror.
    const QList<RouteEntry *> leaving = m_stack;
    m_stack.clear();
    for (RouteEntry *entry : leaving) {
        entry->dispose();
        delete entry;
    }
    m_routes.clear();
    m_mirrored = false;
    Q_EMIT stackChanged();
}

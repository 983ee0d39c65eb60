/*
 * Builds the menu's rows once, in the constructor, and turns keys and taps into navigation or
 * sign-out. A key goes through handleKey to moveFocus or activateCurrentFocus; moveFocus leaves
 * the clamping to setCurrentFocusIndex and then asks the view to focus the result. Positions are
 * indexes into the row table, so the table's order is the keyboard order.
 */
#include "more_screen_state.h"

#include "controllers/auth_controllers.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "routes.h"
#include "utils/keyboard_navigation_helper.h"

#include <algorithm>

namespace {

QVariantMap entry(const char *icon, const char *title, const QString &route, const char *category)
{
    return { { QStringLiteral("icon"), QString::fromLatin1(icon) },
             { QStringLiteral("title"), QString::fromLatin1(title) },
             { QStringLiteral("route"), route },
             { QStringLiteral("category"), QString::fromLatin1(category) } };
}

} // namespace

MoreScreenState::MoreScreenState(QObject *parent)
    : QObject(parent)
{
    // With these seven rows the positions run from 0 to 6 and logout is 7. Adding a row moves
    // logout along, since it is computed from the row count.
    const QList<QVariantMap> table {
        entry("person", "Profile", Routes::Account, "Account"),
        entry("phone", "Our Support Center", Routes::SupportCenter, "Support"),
        entry("bookmark-filled", "Watchlist", Routes::Watchlist, "Content"),
        entry("clock-filled", "Recently Watched", Routes::RecentlyWatched, "Content"),
        entry("download-circle", "Downloads", Routes::Downloads, "Content"),
        entry("settings-filled", "Settings", Routes::Settings, "App"),
        entry("info-filled", "About vantoravurazad", Routes::About, "App"),
    };
    for (qsizetype i = 0; i < table.size(); ++i) {
        QVariantMap row = table.at(i);
        // The row carries its own position because a filtered list loses it: the support row is at
        // 1 here but at 0 in entriesOf("Support").
        row.insert(QStringLiteral("position"), int(i));
        m_entries.append(row);
    }
}

QStringList MoreScreenState::categories() const
{
    return { QStringLiteral("Account"), QStringLiteral("Content"), QStringLiteral("App"),
             QStringLiteral("Support") };
}

QVariantList MoreScreenState::entriesOf(const QString &category) const
{
    QVariantList rows;
    for (const QVariant &row : m_entries) {
        if (row.toMap().value(QStringLiteral("category")).toString() == category)
            rows.append(row);
    }
    return rows;
}

void MoreScreenState::setCurrentFocusIndex(int position)
{
    // From 6, a step of 2 asks for 8 and lands on 7, the logout control; from 0, a step of -1
    // stays at 0.
    position = std::clamp(position, 0, logoutPosition());
    if (position == m_position)
        return;
    m_position = position;
    emit currentFocusIndexChanged();
}

bool MoreScreenState::handleKey(int key, bool autoRepeat)
{
    switch (KeyboardNavigationHelper::actionFor(key, autoRepeat)) {
    case KeyboardNavigationHelper::Up:
        moveFocus(-1);
        return true;
    case KeyboardNavigationHelper::Down:
        moveFocus(1);
        return true;
    case KeyboardNavigationHelper::Left:
        moveFocus(-2);
        return true;
    case KeyboardNavigationHelper::Right:
        moveFocus(2);
        return true;
    case KeyboardNavigationHelper::Select:
        activateCurrentFocus();
        return true;
    case KeyboardNavigationHelper::Back:
        return KeyboardNavigationHelper::back();
    default:
        return false;
    }
}

void MoreScreenState::moveFocus(int step)
{
    setCurrentFocusIndex(m_position + step);
    // Emitted even when the clamp left the position as it was, so a key pressed at either end
    // still asks for focus on the current control.
    emit focusRequested(m_position);
}

void MoreScreenState::activateCurrentFocus()
{
    activate(m_position);
}

void MoreScreenState::activate(int position)
{
    if (position < 0 || position > logoutPosition())
        return;
    // Must be tested before the lookup below, because m_entries has no row at this index.
    if (position == logoutPosition()) {
        Registry::global().find<AuthController>()->signOut();
        return;
    }
    Navigator::instance().pushNamed(m_entries.at(position).toMap().value(QStringLiteral("route")).toString());
}

int MoreScreenState::columnsFor(qreal bodyWidth)
{
    // The limits are exclusive: a width of exactly 900 gives 3 columns, and exactly 700 gives 2.
    if (bodyWidth > 900)
        return 4;
    if (bodyWidth > 700)
        return 3;
    return 2;
}

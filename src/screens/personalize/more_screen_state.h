#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Personalize menu: its fixed entries, the keyboard position (one per
// entry and one more, the logout control) and what activating a position
// does. The position follows the entry table, not the grouping on screen.
class MoreScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(QStringList categories READ categories CONSTANT)
    Q_PROPERTY(int currentFocusIndex READ currentFocusIndex WRITE setCurrentFocusIndex NOTIFY currentFocusIndexChanged)
    Q_PROPERTY(int logoutPosition READ logoutPosition CONSTANT)
public:
    explicit MoreScreenState(QObject *parent = nullptr);

    // {"icon", "title", "route", "category", "position"} in keyboard order.
    QVariantList entries() const { return m_entries; }
    QStringList categories() const;
    int currentFocusIndex() const { return m_position; }
    void setCurrentFocusIndex(int position);
    int logoutPosition() const { return int(m_entries.size()); }

    // The entries of one category, in table order.
    Q_INVOKABLE QVariantList entriesOf(const QString &category) const;

    // Up/Down move by one, Left/Right by two, Select activates, Back goes
    // back; whether the key was acted on. Repeats are ignored.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    Q_INVOKABLE void moveFocus(int step);
    Q_INVOKABLE void activateCurrentFocus();
    // Opens the entry at the position, or signs out at the logout position.
    Q_INVOKABLE void activate(int position);

    // Wide (the grid) above 600 px of window; grid columns by body width.
    Q_INVOKABLE static bool isWide(qreal windowWidth) { return windowWidth > 600; }
    Q_INVOKABLE static int columnsFor(qreal bodyWidth);

Q_SIGNALS:
    void currentFocusIndexChanged();
    // The control at the position takes the keyboard focus.
    void focusRequested(int position);

private:
    QVariantList m_entries;
    int m_position = 0;
};

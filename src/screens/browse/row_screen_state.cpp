/*
 * Binds the list controller found under a tag to the grouped model a view shows, and passes that
 * controller's count and loading changes on as this object's own signals. Setting the tag does all
 * the wiring; the remaining calls read through the controller or forward to it, and give an empty
 * answer or do nothing while there is none.
 */
#include "row_screen_state.h"

#include "controllers/list_controller.h"
#include "platform/registry.h"

RowScreenState::RowScreenState(QObject *parent)
    : QObject(parent)
{
}

void RowScreenState::setControllerTag(const QString &tag)
{
    // A repeated tag is ignored only while its controller lives, so setting the same tag again
    // after a failed find searches anew.
    if (tag == m_tag && m_controller)
        return;
    m_tag = tag;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    // The first find builds the route's list, which loads page 1.
    m_controller = Registry::global().tryFind<ListController>(tag);
    if (m_controller) {
        TitleListModel *titles = m_controller->items();
        connect(titles, &TitleListModel::countChanged, this, &RowScreenState::groupsChanged);
        connect(m_controller, &ListController::isLoadingChanged, this, &RowScreenState::isLoadingChanged);
    }
    // This runs without a controller too, with null, so the groups let go of the former list.
    m_groups.setTitles(model());
    Q_EMIT controllerChanged();
    Q_EMIT groupsChanged();
    Q_EMIT isLoadingChanged();
}

void RowScreenState::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_groups.setRowTitle(title);
    Q_EMIT titleChanged();
    Q_EMIT groupsChanged();
}

bool RowScreenState::isLoading() const
{
    return m_controller && m_controller->isLoading();
}

TitleListModel *RowScreenState::model() const
{
    return m_controller ? m_controller->items() : nullptr;
}

int RowScreenState::titleCount() const
{
    const TitleListModel *titles = model();
    return titles ? titles->count() : 0;
}

void RowScreenState::refresh()
{
    if (m_controller)
        m_controller->refresh();
}

void RowScreenState::scrolled(qreal offset, qreal maxExtent)
{
    if (m_controller)
        m_controller->scrolled(offset, maxExtent);
}

void RowScreenState::fillView(qreal offset, qreal maxExtent)
{
    if (m_controller)
        m_controller->fillView(offset, maxExtent);
}

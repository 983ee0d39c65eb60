/*
 * Presents one VJ's titles through a filtering proxy over the controller's model for that VJ.
 * Setting the name switches the source model and starts the load, while changing the tab only
 * swaps the proxy's filter and requests nothing. Further pages are asked for as the grid nears its
 * end. Without a controller the list stays empty and the channel map is empty.
 */
#include "vj_detail_screen_state.h"

#include "controllers/vjs_controller.h"
#include "platform/registry.h"
#include "widgets/browse/row_navigation.h"

#include <QRegularExpression>

VJDetailScreenState::VJDetailScreenState(QObject *parent)
    : QObject(parent), m_controller(Registry::global().tryFind<VJsController>())
{
    // The proxy filters on the display role by default, so the content type role has to be set for
    // the tab patterns to work.
    m_shown.setFilterRole(TitleListModel::ContentTypeRole);
    const auto changed = [this] { Q_EMIT titlesChanged(); };
    // titleCount is read from the proxy, whose rows change both when pages arrive and when the
    // filter changes; these three signals cover both.
    connect(&m_shown, &QAbstractItemModel::modelReset, this, changed);
    connect(&m_shown, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_shown, &QAbstractItemModel::rowsRemoved, this, changed);
    if (m_controller)
        connect(m_controller, &VJsController::channelsChanged, this, &VJDetailScreenState::channelChanged);
}

void VJDetailScreenState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // The model is switched before the signals go out, so that listeners read the new VJ's channel
    // and count. The load comes last, and an empty name starts none.
    m_shown.setSourceModel(m_controller ? m_controller->modelForVJ(name) : nullptr);
    Q_EMIT nameChanged();
    Q_EMIT channelChanged();
    Q_EMIT titlesChanged();
    if (m_controller && !name.isEmpty())
        m_controller->startLoadVJContent(name);
}

void VJDetailScreenState::setSelectedTab(int tab)
{
    // Values outside 0 to 2 are ignored, so the stored tab is one of All, Movies and Series.
    if (tab < 0 || tab > 2 || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    // An empty pattern matches every row. The anchors in the other two demand the whole value, so
    // "movie" passes but "movies" would not.
    static const QRegularExpression everything;
    static const QRegularExpression films(QStringLiteral("^movie$"));
    static const QRegularExpression series(QStringLiteral("^series$"));
    m_shown.setFilterRegularExpression(tab == 1 ? films : tab == 2 ? series : everything);
    Q_EMIT selectedTabChanged();
    Q_EMIT titlesChanged();
}

QVariantMap VJDetailScreenState::channel() const
{
    return m_controller ? m_controller->getVJChannel(m_name) : QVariantMap();
}

QString VJDetailScreenState::emptyText() const
{
    switch (m_selectedTab) {
    case 1:
        return QStringLiteral("No movies found");
    case 2:
        return QStringLiteral("No series found");
    default:
        return QStringLiteral("No content found");
    }
}

QString VJDetailScreenState::emptyIcon() const
{
    switch (m_selectedTab) {
    case 1:
        return QStringLiteral("film");
    case 2:
        return QStringLiteral("tv");
    default:
        return QStringLiteral("collection");
    }
}

void VJDetailScreenState::scrolled(qreal offset, qreal maxExtent)
{
    // With an extent of 0 the distance test alone would pass, since 0 >= -200, and ask for a page
    // before there is anything to scroll. With an extent of 1000 it passes from offset 800.
    if (m_controller && maxExtent > 0 && offset >= maxExtent - kLoadMoreDistance)
        m_controller->startLoadMoreVJContent(m_name);
}

void VJDetailScreenState::refresh()
{
    if (m_controller)
        m_controller->startLoadVJContent(m_name);
}

void VJDetailScreenState::openTitle(const QVariantMap &title)
{
    RowNavigation::openDetails(title);
}

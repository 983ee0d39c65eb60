/*
 * Presents a flat title list as rows of groups, each holding up to kGroupSize consecutive titles.
 * The groups are not stored: rowCount derives from the cached m_titleCount, and data slices the
 * source list on demand. followTitles compares that cached count with the source's and announces
 * the difference as a reset, inserted rows or changed roles.
 */
#include "row_groups_model.h"

#include "controllers/title_list_model.h"

void RowGroupsModel::setTitles(TitleListModel *titles)
{
    if (titles == m_titles)
        return;
    // Without this the previous list would go on calling followTitles.
    if (m_titles)
        disconnect(m_titles, nullptr, this, nullptr);
    beginResetModel();
    // List and cached count change together inside the reset, so views never see the count of one
    // list with the titles of another.
    m_titles = titles;
    m_titleCount = titles ? titles->count() : 0;
    endResetModel();
    if (titles)
        connect(titles, &TitleListModel::countChanged, this, &RowGroupsModel::followTitles);
    Q_EMIT countChanged();
}

void RowGroupsModel::setRowTitle(const QString &title)
{
    if (title == m_rowTitle)
        return;
    m_rowTitle = title;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), { TitleRole });
}

QString RowGroupsModel::groupTitleFor(const QString &title, int group, int titles)
{
    if (titles <= kGroupSize)
        return QStringLiteral("All ") + title;
    // Groups count from 0 but are shown from 1: group 0 of "Drama" reads "Drama 1", or "All Drama"
    // when one group holds everything.
    return title + QLatin1Char(' ') + QString::number(group + 1);
}

QVariantList RowGroupsModel::groupTitles(int group) const
{
    if (!m_titles || group < 0 || group >= rowCount())
        return {};
    // mid() stops at the end of the list, so the last group may be shorter.
    return m_titles->items().mid(qsizetype(group) * kGroupSize, kGroupSize);
}

void RowGroupsModel::followTitles()
{
    const int count = m_titles ? m_titles->count() : 0;
    if (count == m_titleCount)
        return;
    if (count < m_titleCount) {
        beginResetModel();
        m_titleCount = count;
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    const int oldGroups = rowCount();
    const int newGroups = groupCountFor(count);
    // These values need the old count, so they are taken before m_titleCount changes. Passing
    // kGroupSize turns the first group's "All ..." into a numbered title.
    const bool titlesRenamed = m_titleCount <= kGroupSize && count > kGroupSize;
    // A remainder means the last group had room and takes some of the new titles; a full one stays
    // as it was.
    const bool lastGrew = m_titleCount % kGroupSize != 0;
    if (newGroups > oldGroups) {
        beginInsertRows({}, oldGroups, newGroups - 1);
        // The count must change between begin and end, because rowCount is computed from it.
        m_titleCount = count;
        endInsertRows();
    } else {
        m_titleCount = count;
    }
    if (oldGroups > 0 && lastGrew)
        Q_EMIT dataChanged(index(oldGroups - 1), index(oldGroups - 1), { TitlesRole });
    if (oldGroups > 0 && titlesRenamed)
        Q_EMIT dataChanged(index(0), index(oldGroups - 1), { TitleRole });
    if (newGroups != oldGroups)
        Q_EMIT countChanged();
}

int RowGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : groupCountFor(m_titleCount);
}

QVariant RowGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case TitleRole:
        return groupTitle(index.row());
    case TitlesRole:
        return groupTitles(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> RowGroupsModel::roleNames() const
{
    return { { TitleRole, "groupTitle" }, { TitlesRole, "titles" } };
}

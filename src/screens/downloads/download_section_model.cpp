/*
 * Keeps a flat list of download jobs in step with DownloadController. Rows change in sync() alone:
 * it builds the wanted list from the controller's tasks, with valuesOf() working out the roles of
 * each job ahead of time, then turns the current rows into that list by removals, moves,
 * insertions and updates of single roles. data() and value() hand out the stored values, so a
 * view's read asks nothing of the controller. The model stays empty until attach() gives it a
 * controller.
 */
#include "download_section_model.h"

#include "download_item_text.h"

#include "controllers/download_controller.h"

#include <QSet>

namespace {

constexpr int kFirstRole = DownloadSectionModel::TaskIdRole;
// LastRole is the end mark, not a role with a value. The roles are contiguous, so role minus
// kFirstRole is the slot in a row's values: TaskIdRole is slot 0, SectionRole is slot 21, and the
// count is 22. A new role belongs before LastRole and needs a set() in valuesOf() and a name in
// roleNames().
constexpr int kRoleCount = DownloadSectionModel::LastRole - kFirstRole;

} // namespace

DownloadSectionModel::DownloadSectionModel(Section section, QObject *parent)
    : QAbstractListModel(parent)
    , m_section(section)
{
}

// The selection has no signal of its own here: isSelected is asked during sync(), so a change of
// selection shows at the next sync(), whoever calls it.
void DownloadSectionModel::attach(DownloadController *controller, std::function<bool(const QString &)> isSelected)
{
    m_controller = controller;
    m_isSelected = std::move(isSelected);
    if (controller) {
        for (auto signal : { &DownloadController::tasksChanged, &DownloadController::progressChanged,
                             &DownloadController::speedsChanged, &DownloadController::timeRemainingChanged,
                             &DownloadController::expectedSizesChanged })
            connect(controller, signal, this, &DownloadSectionModel::sync);
    }
    // Fills the rows at once instead of waiting for the first signal; with a null controller this
    // empties them.
    sync();
}

int DownloadSectionModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DownloadSectionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    return value(index.row(), Role(role));
}

QVariant DownloadSectionModel::value(int row, Role role) const
{
    // Roles outside the enum, such as Qt::DisplayRole, which data() casts and passes on unchecked,
    // give a slot below 0 or past the end and so an invalid QVariant.
    const int slot = role - kFirstRole;
    if (row < 0 || row >= m_rows.size() || slot < 0 || slot >= kRoleCount)
        return {};
    return m_rows.at(row).values.at(slot);
}

QHash<int, QByteArray> DownloadSectionModel::roleNames() const
{
    return {
        { TaskIdRole, "taskId" },         { DisplayNameRole, "displayName" }, { StatusRole, "status" },
        { ChipTextRole, "chipText" },     { ChipColorRole, "chipColor" },     { RingColorRole, "ringColor" },
        { TitleRole, "title" },           { EpisodeLineRole, "episodeLine" }, { IsEpisodeRole, "isEpisode" },
        { QualityRole, "quality" },       { ThumbnailRole, "thumbnail" },     { OverviewRole, "overview" },
        { ReleaseYearRole, "releaseYear" }, { RatingRole, "rating" },         { GenreRole, "genre" },
        { ProgressRole, "progress" },     { PercentTextRole, "percentText" }, { SpeedTextRole, "speedText" },
        { EtaTextRole, "etaText" },       { SizeTextRole, "sizeText" },       { SelectedRole, "selected" },
        { SectionRole, "section" },
    };
}

QString DownloadSectionModel::taskIdAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).taskId : QString();
}

int DownloadSectionModel::rowOf(const QString &taskId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).taskId == taskId)
            return row;
    }
    return -1;
}

bool DownloadSectionModel::belongs(const DownloadJob &job) const
{
    // Compares two yes/no answers: the completed section takes jobs that are complete, the ongoing
    // one takes every other status. A complete job in the ongoing section gives true == false and
    // is left out.
    return m_section == All || (job.status == DownloadJobStatus::complete) == (m_section == Completed);
}

// Needs a live controller, which sync() checks before it calls this. Figures the controller has no
// entry for become 0 progress or empty texts.
DownloadSectionModel::Values DownloadSectionModel::valuesOf(const DownloadJob &job) const
{
    const DownloadItemMetadata meta = DownloadItemMetadata::read(job.metaData);
    const double progress = m_controller->progress().value(job.taskId, 0.0);
    const auto speed = m_controller->speeds().constFind(job.taskId);
    const auto remaining = m_controller->timeRemaining().constFind(job.taskId);
    const auto size = m_controller->expectedSizes().constFind(job.taskId);

    // Sized up front because set() writes by slot and does not append; the order of the set()
    // calls is therefore free.
    Values values(kRoleCount);
    const auto set = [&values](Role role, QVariant value) { values[role - kFirstRole] = std::move(value); };
    set(TaskIdRole, job.taskId);
    set(DisplayNameRole, job.displayName);
    set(StatusRole, int(job.status));
    set(ChipTextRole, downloaditem::chipText(job.status));
    set(ChipColorRole, downloaditem::chipColor(job.status));
    set(RingColorRole, downloaditem::ringColor(job.status));
    set(TitleRole, downloaditem::title(job, meta));
    set(EpisodeLineRole, downloaditem::episodeLine(meta));
    set(IsEpisodeRole, downloaditem::isEpisode(meta));
    set(QualityRole, meta.quality.toUpper());
    set(ThumbnailRole, meta.thumbnail);
    set(OverviewRole, meta.overview);
    set(ReleaseYearRole, meta.releaseYear);
    set(RatingRole, meta.rating);
    set(GenreRole, meta.genres.value(0));
    set(ProgressRole, downloaditem::ringFraction(progress));
    set(PercentTextRole, downloaditem::percentText(progress, job.status));
    set(SpeedTextRole, speed == m_controller->speeds().constEnd() ? QString() : DownloadController::formatSpeed(*speed));
    set(EtaTextRole, remaining == m_controller->timeRemaining().constEnd()
                             ? QString()
                             : QStringLiteral("ETA: ") + DownloadController::formatETA(*remaining));
    set(SizeTextRole, size == m_controller->expectedSizes().constEnd() ? QString()
                                                                        : DownloadController::formatFileSize(*size));
    set(SelectedRole, m_isSelected && m_isSelected(job.taskId));
    set(SectionRole, job.status == DownloadJobStatus::complete ? QStringLiteral("completed") : QStringLiteral("ongoing"));
    return values;
}

// Works in three steps: collect the wanted rows, remove those no longer wanted, then walk the
// wanted list and fix each position. With rows A, B, C and wanted C, A, D, B is removed, C moves
// to 0, A is already at 1 and D is inserted at 2.
void DownloadSectionModel::sync()
{
    QVector<Row> target;
    if (m_controller) {
        QSet<QString> seen;
        QVector<Row> completed; // after the ongoing ones when both are shown
        for (const DownloadJob &job : m_controller->tasks()) {
            // The first job with an id wins. Ids must be unique in the wanted list, since the
            // steps below match rows by id alone.
            if (!belongs(job) || seen.contains(job.taskId))
                continue;
            seen.insert(job.taskId);
            const bool later = m_section == All && job.status == DownloadJobStatus::complete;
            (later ? completed : target).append({ job.taskId, valuesOf(job) });
        }
        target += completed;
    }
    const int before = int(m_rows.size());

    QSet<QString> kept;
    for (const Row &row : std::as_const(target))
        kept.insert(row.taskId);
    // Goes from the end so that a removal does not shift the rows still to be visited.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (kept.contains(m_rows.at(row).taskId))
            continue;
        // The begin and end calls must enclose the change to m_rows, with the positions as they
        // are before it; views lose track of their rows otherwise.
        beginRemoveRows({}, row, row);
        m_rows.remove(row);
        endRemoveRows();
    }

    // Before each pass, rows 0 to i - 1 already match the wanted list, so the search can start at
    // i.
    for (int i = 0; i < target.size(); ++i) {
        const Row &wanted = target.at(i);
        int found = -1;
        for (int j = i; j < m_rows.size(); ++j) {
            if (m_rows.at(j).taskId == wanted.taskId) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, wanted);
            endInsertRows();
            // An inserted row arrives with all its values, so there is nothing left to compare or
            // announce.
            continue;
        }
        if (found != i) {
            // found is greater than i here, so the row moves up and i is the right destination as
            // it stands. A move down would need the destination one further, by Qt's rule for
            // beginMoveRows().
            beginMoveRows({}, found, found, {}, i);
            m_rows.move(found, i);
            endMoveRows();
        }
        QList<int> changed;
        Values &current = m_rows[i].values;
        // Just the roles that differ are stored and announced: a progress step that alters slot 15
        // reports ProgressRole, and an unchanged row emits nothing.
        for (int slot = 0; slot < kRoleCount; ++slot) {
            if (current.at(slot) != wanted.values.at(slot)) {
                current[slot] = wanted.values.at(slot);
                changed.append(kFirstRole + slot);
            }
        }
        if (!changed.isEmpty())
            Q_EMIT dataChanged(index(i), index(i), changed);
    }
    // Compares sizes, so one job replacing another in the same sync() does not signal a new count.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

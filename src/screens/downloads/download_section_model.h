#pragma once

#include "platform/download_job.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVector>

#include <functional>

class DownloadController;

// One section of the downloads screen (the ongoing or the completed jobs, or
// both in the order shown: the ongoing ones first) as rows over the download
// controller. The controller reports each progress
// step as a change of its whole list; the model follows by moving, inserting
// and removing only the rows that changed place and by announcing the roles
// that changed on a row, so the view never rebuilds the list for a figure.
class DownloadSectionModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TaskIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        StatusRole,
        ChipTextRole,
        ChipColorRole,
        RingColorRole,
        TitleRole,
        EpisodeLineRole,
        IsEpisodeRole,
        QualityRole,
        ThumbnailRole,
        OverviewRole,
        ReleaseYearRole,
        RatingRole,
        GenreRole,
        ProgressRole,    // 0 to 1; a status code reads as 0
        PercentTextRole, // "37%", or the status for a status code
        SpeedTextRole,   // empty without a figure
        EtaTextRole,
        SizeTextRole,
        SelectedRole,
        SectionRole,     // "ongoing" or "completed"
        LastRole
    };

    enum Section { Ongoing, Completed, All };
    Q_ENUM(Section)

    DownloadSectionModel(Section section, QObject *parent = nullptr);

    // Follows the controller's list and figures; the selection is read
    // through `isSelected`.
    void attach(DownloadController *controller, std::function<bool(const QString &)> isSelected);

    int rowCount(const QModelIndex &parent = {}) const override;
    int count() const { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString taskIdAt(int row) const;
    // The value of a role on a row (tests and the state read the rows).
    QVariant value(int row, Role role) const;
    int rowOf(const QString &taskId) const;

    // Brings the rows in line with the controller (called on every change).
    void sync();

Q_SIGNALS:
    void countChanged();

private:
    using Values = QVector<QVariant>;
    struct Row
    {
        QString taskId;
        Values values;
    };

    Values valuesOf(const DownloadJob &job) const;
    bool belongs(const DownloadJob &job) const;

    Section m_section;
    QPointer<DownloadController> m_controller;
    std::function<bool(const QString &)> m_isSelected;
    QVector<Row> m_rows;
};

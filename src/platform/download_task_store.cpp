/*
 * Keeps download jobs as rows of one SQLite table, reached through a named Qt SQL connection.
 * open() has to succeed first; until then the writing calls return false and the reading ones come
 * back empty. Writes pass through exec(), which binds values by position, while find() and all()
 * run their own queries and share jobFrom() to turn a row into a job. Failures leave their text in
 * m_lastError, except in validator() and in reads on a closed store.
 */
#include "download_task_store.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Qt keeps SQL connections in one process-wide table by name, and adding a name again replaces the
// earlier connection, so each store takes its own: DownloadTaskStore-0, then DownloadTaskStore-1.
QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("DownloadTaskStore-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString headersText(const DownloadHeaders &headers)
{
    // An array of pairs, unlike a JSON object, keeps the order and repeated names: two Accept
    // headers a and b become [["Accept","a"],["Accept","b"]].
    QJsonArray list;
    for (const DownloadHeader &header : headers) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            continue;
        list.append(QJsonArray { QString::fromLatin1(header.first), QString::fromLatin1(header.second) });
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

DownloadHeaders headersFrom(const QString &text)
{
    DownloadHeaders headers;
    // Text that is not a JSON array gives an empty array here, so a damaged record yields a job
    // without headers instead of an error.
    const QJsonArray list = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &entry : list) {
        const QJsonArray pair = entry.toArray();
        if (pair.size() == 2)
            headers.append({ pair.at(0).toString().toLatin1(), pair.at(1).toString().toLatin1() });
    }
    return headers;
}

// The order is a contract: insert() binds its 18 values in it and jobFrom() reads positions 0 to
// 17, so a new column means changing all of them together. validator is left out, so a new row
// gets its default '' and a job read back does not carry it.
const char *const kColumns = "task_id, url, filename, display_name, headers, request_method, "
                             "base_directory, directory, task_group, retries, allow_pause, "
                             "requires_wifi, priority, meta_data, creation_time, status, progress, "
                             "expected_size";

// SQLite would store a null QString as NULL.
QString text(const QString &value)
{
    // The text columns are NOT NULL, so a null string bound as it is would make the whole
    // statement fail.
    return value.isNull() ? QStringLiteral("") : value;
}

DownloadJob jobFrom(const QSqlQuery &query)
{
    DownloadJob job;
    job.taskId = query.value(0).toString();
    job.url = query.value(1).toString();
    job.filename = query.value(2).toString();
    job.displayName = query.value(3).toString();
    job.headers = headersFrom(query.value(4).toString());
    job.requestMethod = query.value(5).toString();
    job.baseDirectory = query.value(6).toString();
    job.directory = query.value(7).toString();
    job.group = query.value(8).toString();
    job.retries = query.value(9).toInt();
    job.allowPause = query.value(10).toBool();
    job.requiresWiFi = query.value(11).toBool();
    job.priority = query.value(12).toInt();
    job.metaData = query.value(13).toString();
    job.creationTime = QDateTime::fromMSecsSinceEpoch(query.value(14).toLongLong());
    // The record holds the enumerator's integer value, so changing those values would change the
    // meaning of rows already on disk.
    job.status = downloadstatus::fromPosition(query.value(15).toInt());
    job.progress = query.value(16).toDouble();
    job.expectedFileSize = query.value(17).toLongLong();
    return job;
}

} // namespace

DownloadTaskStore::DownloadTaskStore(QString filePath)
    : m_filePath(std::move(filePath))
    , m_connectionName(uniqueConnectionName())
{
}

DownloadTaskStore::~DownloadTaskStore()
{
    if (!m_database.isValid())
        return;
    // Qt warns that a connection is still in use if a QSqlDatabase copy is alive when its name is
    // removed, so the member is emptied first.
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool DownloadTaskStore::open()
{
    if (isOpen())
        return true;
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return fail(QStringLiteral("cannot create its folder"));
    if (!m_database.isValid()) {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_database.setDatabaseName(m_filePath);
    }
    if (!m_database.open())
        return fail(m_database.lastError().text());
    QSqlQuery query(m_database);
    // Runs on each real open. IF NOT EXISTS leaves an existing table as it is, so a column added
    // to this text alone would not reach databases already created.
    for (const char *statement : {
             "PRAGMA journal_mode=WAL",
             "PRAGMA synchronous=FULL",
             "CREATE TABLE IF NOT EXISTS tasks (task_id TEXT PRIMARY KEY NOT NULL, url TEXT NOT NULL, "
             "filename TEXT NOT NULL, display_name TEXT NOT NULL, headers TEXT NOT NULL, "
             "request_method TEXT NOT NULL, base_directory TEXT NOT NULL, directory TEXT NOT NULL, "
             "task_group TEXT NOT NULL, retries INTEGER NOT NULL, allow_pause INTEGER NOT NULL, "
             "requires_wifi INTEGER NOT NULL, priority INTEGER NOT NULL, meta_data TEXT NOT NULL, "
             "creation_time INTEGER NOT NULL, status INTEGER NOT NULL, progress REAL NOT NULL, "
             "expected_size INTEGER NOT NULL, validator TEXT NOT NULL DEFAULT '')",
         }) {
        if (!query.exec(QString::fromLatin1(statement))) {
            const QString reason = query.lastError().text();
            m_database.close();
            return fail(reason);
        }
    }
    return true;
}

bool DownloadTaskStore::isOpen() const
{
    return m_database.isValid() && m_database.isOpen();
}

// A true result means that the statement ran, not that it touched a row; rowsChanged is for
// callers that need to know, and is written only on success.
bool DownloadTaskStore::exec(const QString &statement, const QVariantList &values, int *rowsChanged)
{
    if (!isOpen())
        return fail(QStringLiteral("not open"));
    QSqlQuery query(m_database);
    if (!query.prepare(statement))
        return fail(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError().text());
    if (rowsChanged)
        *rowsChanged = query.numRowsAffected();
    return true;
}

bool DownloadTaskStore::insert(const DownloadJob &job)
{
    return exec(QStringLiteral("INSERT INTO tasks (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(QLatin1String(kColumns)),
                { text(job.taskId), text(job.url), text(job.filename), text(job.displayName),
                  headersText(job.headers), text(job.requestMethod), text(job.baseDirectory),
                  text(job.directory), text(job.group), job.retries, job.allowPause ? 1 : 0,
                  job.requiresWiFi ? 1 : 0, job.priority, text(job.metaData),
                  job.creationTime.toMSecsSinceEpoch(), static_cast<int>(job.status), job.progress,
                  job.expectedFileSize });
}

// Without a progress value the stored one stays. SQLite counts matched rows, so setting the status
// a row already has still gives changed = 1 and true, while an unknown id gives 0 and false.
bool DownloadTaskStore::updateStatus(const QString &taskId, DownloadJobStatus status,
                                     std::optional<double> progress)
{
    int changed = 0;
    const bool done = progress
            ? exec(QStringLiteral("UPDATE tasks SET status = ?, progress = ? WHERE task_id = ?"),
                   { static_cast<int>(status), *progress, taskId }, &changed)
            : exec(QStringLiteral("UPDATE tasks SET status = ? WHERE task_id = ?"),
                   { static_cast<int>(status), taskId }, &changed);
    return done && changed > 0;
}

bool DownloadTaskStore::updateProgress(const QString &taskId, double progress, qint64 expectedFileSize)
{
    return exec(QStringLiteral("UPDATE tasks SET progress = ?, expected_size = ? WHERE task_id = ?"),
                { progress, expectedFileSize, taskId });
}

bool DownloadTaskStore::updateHeaders(const QString &taskId, const DownloadHeaders &headers)
{
    return exec(QStringLiteral("UPDATE tasks SET headers = ? WHERE task_id = ?"), { headersText(headers), taskId });
}

bool DownloadTaskStore::updateValidator(const QString &taskId, const QString &validator)
{
    return exec(QStringLiteral("UPDATE tasks SET validator = ? WHERE task_id = ?"), { text(validator), taskId });
}

// An empty answer can mean no validator, no such record, a closed store or a failed query; none of
// these touches m_lastError.
QString DownloadTaskStore::validator(const QString &taskId) const
{
    if (!isOpen())
        return {};
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT validator FROM tasks WHERE task_id = ?"));
    query.addBindValue(taskId);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

std::optional<DownloadJob> DownloadTaskStore::find(const QString &taskId) const
{
    // nullopt covers both an absent record and a failure. Only a failed query renews m_lastError,
    // so an older text may still be there after a plain miss.
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT %1 FROM tasks WHERE task_id = ?").arg(QLatin1String(kColumns)));
    query.addBindValue(taskId);
    if (!query.exec()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return jobFrom(query);
}

QList<DownloadJob> DownloadTaskStore::all() const
{
    QList<DownloadJob> jobs;
    if (!isOpen())
        return jobs;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM tasks ORDER BY task_id").arg(QLatin1String(kColumns)))) {
        fail(query.lastError().text());
        return jobs;
    }
    while (query.next())
        jobs.append(jobFrom(query));
    return jobs;
}

bool DownloadTaskStore::remove(const QString &taskId)
{
    return exec(QStringLiteral("DELETE FROM tasks WHERE task_id = ?"), { taskId });
}

bool DownloadTaskStore::removeAll()
{
    return exec(QStringLiteral("DELETE FROM tasks"), {});
}

bool DownloadTaskStore::fail(const QString &reason) const
{
    // Success does not clear this text, so it is meaningful only right after a failure. It is
    // mutable because the const reads set it too, and the constant false lets callers write return
    // fail(...).
    m_lastError = QStringLiteral("task database %1: %2").arg(m_filePath, reason);
    return false;
}

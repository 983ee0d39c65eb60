/*
 * Fetches one job over HTTP into a partial file, resuming from the bytes already there when the
 * answer shows that they belong to the same version. start() opens the file and sends a request;
 * onHeaders() judges the answer before onData() writes its body, and onReplyFinished() decides
 * between finishing, one restart from zero and finalize(). A verdict reached while the reply still
 * runs waits in m_pending, and the reply is aborted. finish() is the one place that emits
 * finished, and m_done lets it do so once; a transfer ended by stop() outside finalizing emits
 * nothing.
 */
#include "download_transfer.h"

#include "background_work.h"
#include "durable_file.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

namespace {

// The reply holds at most this much that was not yet written: the network
// thread stops reading the socket until we catch up.
constexpr qint64 kReadBufferBytes = 4 * 1024 * 1024;
constexpr qint64 kChunkBytes = 512 * 1024;

// "etag:<tag>:<length>" or "modified:<date>:<length>"; a weak ETag does not
// identify the bytes, so it is passed over.
QString validatorOf(const QNetworkReply *reply, qint64 total)
{
    const QByteArray etag = reply->rawHeader("ETag");
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return QStringLiteral("etag:%1:%2").arg(QString::fromLatin1(etag)).arg(total);
    const QByteArray modified = reply->rawHeader("Last-Modified");
    if (!modified.isEmpty())
        return QStringLiteral("modified:%1:%2").arg(QString::fromLatin1(modified)).arg(total);
    return {};
}

QByteArray ifRangeValue(const QString &validator)
{
    // The kind ends at the first colon and the length starts after the last, so colons between
    // them survive: etag:"a:b":1000 gives "a:b", with the quotes that If-Range needs.
    const qsizetype first = validator.indexOf(QLatin1Char(':'));
    const qsizetype last = validator.lastIndexOf(QLatin1Char(':'));
    if (first < 0 || last <= first)
        return {};
    return validator.mid(first + 1, last - first - 1).toLatin1();
}

struct ContentRange
{
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

// "bytes 100-199/1000" or "bytes */1000".
std::optional<ContentRange> parseContentRange(const QByteArray &value)
{
    static const QRegularExpression full(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    static const QRegularExpression none(QStringLiteral("^bytes\\s+\\*/(\\d+)$"));
    const QString text = QString::fromLatin1(value).trimmed();
    if (const auto match = full.match(text); match.hasMatch()) {
        ContentRange range;
        range.first = match.captured(1).toLongLong();
        range.last = match.captured(2).toLongLong();
        range.total = match.captured(3) == QLatin1String("*") ? -1 : match.captured(3).toLongLong();
        return range;
    }
    if (const auto match = none.match(text); match.hasMatch()) {
        ContentRange range;
        range.total = match.captured(1).toLongLong();
        return range;
    }
    return std::nullopt;
}

using Kind = DownloadTransfer::Outcome::Kind;

// A restart from zero is asked for with this marker in m_pending.
constexpr int kRestartMarker = -1;
// Both markers travel in Outcome::httpStatus, where the other verdicts hold 0 or a real status,
// and onReplyFinished() takes them out before finish(), so no listener sees them.
constexpr int kCompleteMarker = -2;

} // namespace

DownloadTransfer::DownloadTransfer(QNetworkAccessManager *network, DownloadJob job, QString partialPath,
                                   QString storedValidator, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_job(std::move(job))
    , m_partialPath(std::move(partialPath))
    , m_validator(std::move(storedValidator))
    , m_timeout(timeout)
    , m_file(m_partialPath)
{
}

DownloadTransfer::~DownloadTransfer()
{
    dropReply();
}

void DownloadTransfer::start()
{
    // Unbuffered: every chunk goes to the file at once, nothing is held here.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // This emits finished from inside start(), so listeners have to be connected before the
        // call.
        finish({ Kind::Failed, 0, QStringLiteral("storage error: cannot open %1: %2")
                                          .arg(QFileInfo(m_partialPath).fileName(), m_file.errorString()) });
        return;
    }
    m_written = m_file.size();
    // Bytes of an unknown version cannot be continued.
    if (m_written > 0 && m_validator.isEmpty()) {
        m_file.resize(0);
        m_written = 0;
    }
    m_file.seek(m_written);
    sendRequest();
}

void DownloadTransfer::sendRequest()
{
    QNetworkRequest request { QUrl(m_job.url) };
    for (const DownloadHeader &header : m_job.headers)
        request.setRawHeader(header.first, header.second);
    // With 500 bytes on disk this asks for bytes=500-. If-Range makes the server send the whole
    // resource with 200 when the version differs, instead of a tail that does not fit.
    if (m_written > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_written) + '-');
        const QByteArray ifRange = ifRangeValue(m_validator);
        if (!ifRange.isEmpty())
            request.setRawHeader("If-Range", ifRange);
    }
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(static_cast<int>(std::min<qint64>(m_timeout.count(), INT_MAX)));
    m_headersChecked = false;
    m_pending.reset();
    m_offset = m_written;
    QNetworkReply *reply = m_network->get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &DownloadTransfer::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &DownloadTransfer::onData);
    connect(reply, &QNetworkReply::finished, this, &DownloadTransfer::onReplyFinished);
}

void DownloadTransfer::onHeaders()
{
    // Qt can emit metaDataChanged more than once and onData() calls this too, yet a second pass on
    // a 200 would truncate bytes already written.
    if (!m_reply || m_headersChecked)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (status >= 300 && status < 400))
        return; // not yet the final answer
    m_headersChecked = true;
    auto stopWith = [this](Outcome outcome) {
        // Stored before the abort, because abort() emits finished and onReplyFinished() then needs
        // the verdict. Afterwards m_reply may be null or belong to a new request, so each caller
        // returns without using it.
        m_pending = std::move(outcome);
        m_reply->abort();
    };
    if (status == 401 || status == 403) {
        stopWith({ Kind::Failed, status, QStringLiteral("the media server refused the credentials (%1)").arg(status) });
        return;
    }
    if (status == 404 || status == 410) {
        stopWith({ Kind::NotFound, status, QStringLiteral("not found (%1)").arg(status) });
        return;
    }
    if (status == 416) {
        // Asked for bytes past the end: whole when the data on disk is
        // exactly the resource's current length and version.
        const auto range = parseContentRange(m_reply->rawHeader("Content-Range"));
        if (range && range->total == m_written && validatorOf(m_reply, range->total) == m_validator
            && !m_validator.isEmpty()) {
            m_total = m_written;
            stopWith({ Kind::Complete, kCompleteMarker, {} });
        } else {
            stopWith({ Kind::Retryable, kRestartMarker, {} });
        }
        return;
    }
    if (status >= 500) {
        stopWith({ Kind::Retryable, status, QStringLiteral("server error %1").arg(status) });
        return;
    }
    if (status >= 400 || (status != 200 && status != 206)) {
        stopWith({ Kind::Failed, status, QStringLiteral("the media server answered %1").arg(status) });
        return;
    }
    if (status == 206) {
        const auto range = parseContentRange(m_reply->rawHeader("Content-Range"));
        // The length is part of the validator, so a total of 1000 against a stored 900 counts as
        // another version, even with the same ETag.
        const QString validator = range ? validatorOf(m_reply, range->total) : QString();
        // Kept only when the answer continues exactly where our bytes end,
        // from the same version of the resource.
        if (!range || range->first != m_written || range->total < 0 || validator != m_validator) {
            stopWith({ Kind::Retryable, kRestartMarker, {} });
            return;
        }
        m_total = range->total;
        return;
    }
    // 200: the whole resource. A range that was asked for was ignored (or
    // the resource changed and If-Range said so): the old bytes go.
    if (m_written > 0) {
        m_file.resize(0);
        m_file.seek(0);
        m_written = 0;
    }
    m_offset = 0;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A chunked answer has no Content-Length, so m_total is -1 and a validator made from it ends
    // in :-1. No later 206 can match that, so resuming such a partial file fetches it again from
    // zero.
    m_total = length.isValid() ? length.toLongLong() : -1;
    m_validator = validatorOf(m_reply, m_total);
    emit validatorLearnt(m_validator);
}

void DownloadTransfer::onData()
{
    if (!m_reply)
        return;
    if (!m_headersChecked)
        onHeaders();
    if (!m_headersChecked || m_pending) {
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    if (m_buffer.size() != kChunkBytes)
        m_buffer.resize(kChunkBytes);
    qint64 received = 0;
    while (m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_buffer.data(), kChunkBytes);
        if (n <= 0)
            break;
        // A short write counts as a failure too. The verdict is set before abort(), else the
        // aborted reply would be reported as a retryable network error.
        if (m_file.write(m_buffer.constData(), n) != n) {
            m_pending = Outcome { Kind::Failed, 0,
                                  QStringLiteral("storage error: cannot write: %1").arg(m_file.errorString()) };
            m_reply->abort();
            return;
        }
        m_written += n;
        received += n;
    }
    if (received > 0)
        emit progressed(m_written, m_total);
}

void DownloadTransfer::onReplyFinished()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply || m_done)
        return;
    if (!m_pending && reply->error() == QNetworkReply::NoError)
        onData(); // what arrived with the end
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    dropReply();

    // Comes before the error check: an aborted reply reports an error of its own, which would hide
    // the reason for the abort.
    if (m_pending) {
        const Outcome pending = *m_pending;
        m_pending.reset();
        if (pending.httpStatus == kRestartMarker)
            restartFromZero();
        else if (pending.httpStatus == kCompleteMarker)
            finalize();
        else
            finish(pending);
        return;
    }
    if (error != QNetworkReply::NoError) {
        // An unknown or unsupported protocol fails the same way on each try, so it is not offered
        // for a retry.
        const bool local = error == QNetworkReply::ProtocolUnknownError
            || error == QNetworkReply::ProtocolInvalidOperationError;
        finish({ local ? Kind::Failed : Kind::Retryable, 0, QStringLiteral("network error: %1").arg(errorText) });
        return;
    }
    // Written bytes stay on disk for a later resume. When the length is unknown, the end of the
    // reply without an error is the only sign of completeness, and the count becomes the total.
    if (m_total >= 0 && m_written != m_total) {
        finish({ Kind::Retryable, 0,
                 QStringLiteral("network error: the connection ended after %1 of %2 bytes").arg(m_written).arg(m_total) });
        return;
    }
    if (m_total < 0)
        m_total = m_written;
    finalize();
}

void DownloadTransfer::restartFromZero()
{
    // One restart per transfer; a resource that keeps changing would otherwise loop without end.
    if (m_restarted) {
        finish({ Kind::Retryable, 0, QStringLiteral("network error: the resource changed while it was fetched") });
        return;
    }
    m_restarted = true;
    m_file.resize(0);
    m_file.seek(0);
    m_written = 0;
    m_total = -1;
    m_validator.clear();
    sendRequest();
}

QCoro::Task<> DownloadTransfer::finalize()
{
    // Set before progressed is emitted, so a slot that calls stop() there waits for the rename
    // instead of ending the transfer.
    m_finalizing = true;
    m_file.close();
    emit progressed(m_written, m_total);
    // Copies, because the background work uses neither this object nor its members and may outlive
    // it; self tells after the wait whether the transfer still exists.
    const QString partial = m_partialPath;
    const QString target = m_job.filePath();
    const QString folder = m_job.folderPath();
    QPointer<DownloadTransfer> self(this);
    // Made outside the co_await: g++ 12 destroys a lambda temporary inside a
    // co_await expression twice.
    std::function<QString()> work = [partial, target, folder] {
        // Data first, then the name, then the folder entry: renaming before the sync could leave
        // an incomplete file under the final name after a crash. A failed folder sync is not
        // reported.
        if (!durablefile::sync(partial))
            return QStringLiteral("storage error: cannot sync %1").arg(QFileInfo(partial).fileName());
        QString error;
        if (!durablefile::replace(partial, target, &error))
            return QStringLiteral("storage error: cannot rename to %1: %2").arg(QFileInfo(target).fileName(), error);
        durablefile::syncFolder(folder);
        return QString();
    };
    QFuture<QString> done = runInBackground<QString>(std::move(work));
    const QString failure = co_await done;
    if (!self)
        co_return;
    m_finalizing = false;
    if (failure.isEmpty())
        finish({ Kind::Complete, 200, {} });
    else
        finish({ Kind::Failed, 0, failure });
}

QCoro::Task<> DownloadTransfer::stop()
{
    if (m_done)
        co_return;
    // m_done stays false here, so finish() can still emit the signal awaited below.
    if (m_finalizing) {
        QPointer<DownloadTransfer> self(this);
        co_await qCoro(this, &DownloadTransfer::finished);
        Q_UNUSED(self);
        co_return;
    }
    // Setting m_done ends the transfer without a finished signal; the partial file stays for a
    // later start.
    m_done = true;
    dropReply();
    m_file.close();
}

void DownloadTransfer::finish(Outcome outcome)
{
    if (m_done)
        return;
    m_done = true;
    dropReply();
    m_file.close();
    emit finished(outcome);
}

void DownloadTransfer::dropReply()
{
    if (QNetworkReply *reply = m_reply) {
        // Cleared and disconnected first, since abort() would otherwise call back into
        // onReplyFinished(). deleteLater() is needed because this can run inside one of the
        // reply's own signals.
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}

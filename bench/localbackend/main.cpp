// Run as: build/bin/bench_localbackend (not part of the test command).
// Prints the local back end's latency and throughput as ratios against a
// floor measured in the same run:
// - one small query, repeated on a kept-alive connection, against the same
//   query run by the server's own engine on the same database, in process;
// - a 1 GiB download from the media server against a plain copy of the same
//   file (read and written through a buffer, to /dev/null as the download's
//   bytes are), and against the bare transport (sendfile over a loopback
//   connection with no server around it).
#include "core/claims.h"
#include "db/database.h"
#include "db/table_store.h"
#include "local_backend.h"
#include "rest/query_string.h"
#include "rest/read_engine.h"
#include "rest/read_plan.h"
#include "test_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <cstdio>
#include <vector>

namespace {

// Compares timings taken one after another in a single run, so the printed ratios share one
// machine and one state. The main function makes the media file, starts the back end on its
// folder, then times the small query over HTTP and in process, and last the copy, the bare
// loopback and the download. The timing functions signal failure by an empty list or -1 rather
// than by stopping, and main turns either into exit code 1 before it divides. The file has to
// exist at full size before the transfers, as each of them reads it.
constexpr int kQueries = 300;
// Has to stay a multiple of the 1 MiB block main writes, or the file would overshoot this size and
// the checks for an exact match would fail.
constexpr qint64 kMediaBytes = qint64(1) << 30;
// Sent whole as the request target, while the engine run takes only the part after the question
// mark, so both sides answer the same query.
const QByteArray kQuery = "/rest/v1/movies?select=id,title,views&id=eq.1";

// Sorts its own copy, so the caller's list keeps its order. With an even count it takes the upper
// of the two middle values: for 300 times, index 150. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reads one answer with a Content-Length from a kept-alive connection.
bool readAnswer(QTcpSocket &socket, QByteArray *buffer, qint64 *bodyBytes)
{
    qint64 headEnd = -1;
    while ((headEnd = buffer->indexOf("\r\n\r\n")) < 0)
        if (!socket.waitForReadyRead(10000))
            return false;
        else
            *buffer += socket.readAll();
    // Lowered because header names may come in any case; the search below then needs one spelling.
    const QByteArray head = buffer->left(headEnd).toLower();
    const qsizetype at = head.indexOf("content-length:");
    const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
    // Body bytes that came along with the head, the 4 being the blank line. With the head ending
    // at 200, 300 bytes in the buffer and a length of 80, 96 are here: the answer is complete and
    // the last 16 stay for the next call.
    qint64 have = buffer->size() - headEnd - 4;
    // Large bodies are counted and dropped as they arrive.
    if (have >= length) {
        *buffer = buffer->mid(headEnd + 4 + length);
    } else {
        buffer->clear();
        std::vector<char> chunk(4 << 20);
        while (have < length) {
            // Waits only when nothing is buffered, since waitForReadyRead waits for new data and
            // could time out on bytes that have already arrived.
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(10000))
                return false;
            // Capped at what this body still lacks, so the start of a following answer stays in
            // the socket.
            have += socket.read(chunk.data(), qint64(std::min<qint64>(qint64(chunk.size()), length - have)));
        }
    }
    *bodyBytes = length;
    return true;
}

// Sends the next request only once the last answer is fully read, over one connection, and returns
// milliseconds. A failed connection is not checked here: it surfaces as an empty list when the
// first answer does not come.
std::vector<double> httpQueryTimes(const testsupport::LocalBackend &backend)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(backend.baseUrl().port()));
    socket.waitForConnected(5000);
    const QByteArray request = "GET " + kQuery + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: "
        + backend.anonKey().toUtf8() + "\r\n\r\n";
    // Lives outside the loop because readAnswer leaves in it whatever it read past an answer.
    QByteArray buffer;
    std::vector<double> times;
    for (int i = 0; i < kQueries + 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        socket.write(request);
        qint64 body = 0;
        if (!readAnswer(socket, &buffer, &body))
            return {};
        if (i >= 10) // the first answers warm the caches
            times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

// Opens the database file in the running back end's data folder and repeats the query without
// HTTP. It skips the same ten warm-up rounds, so both medians rest on equal counts.
std::vector<double> engineQueryTimes(const QString &dataDir)
{
    using namespace localbackend;
    Database database;
    QString error;
    if (!database.open(dataDir + QStringLiteral("/backend.sqlite"), &error))
        return {};
    const QueryPairs params = decodeQuery(kQuery.mid(kQuery.indexOf('?') + 1));
    const TableDef &movies = *Schema::instance().table(QStringLiteral("movies"));
    std::vector<double> times;
    for (int i = 0; i < kQueries + 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Budget, store, engine and plan are made anew in each timed round, and so is the JSON
        // text, so their cost is part of the floor. Decoding the query string happens once,
        // outside it.
        RequestBudget budget(Claims::Role::Anon);
        TableStore store(database.connection());
        ReadEngine engine(store, Claims{}, budget);
        const ReadNode plan = planRead(movies, params);
        const QByteArray answer = QJsonDocument(engine.run(plan, 0, std::nullopt).rows).toJson(QJsonDocument::Compact);
        if (answer.isEmpty())
            return {};
        if (i >= 10)
            times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

double downloadSeconds(const testsupport::LocalBackend &backend, const QString &name)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(backend.mediaUrl().port()));
    socket.waitForConnected(5000);
    const QByteArray credentials = (backend.mediaUsername() + u':' + backend.mediaPassword()).toUtf8().toBase64();
    QElapsedTimer clock;
    // Started after the connection is made, so only the request and the transfer count.
    clock.start();
    socket.write("GET /" + name.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + credentials + "\r\n\r\n");
    QByteArray buffer;
    qint64 body = 0;
    // Comparing the length catches an error answer, whose short body would otherwise pass as a
    // very fast download.
    if (!readAnswer(socket, &buffer, &body) || body != kMediaBytes)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

double copySeconds(const QString &path)
{
    QFile in(path);
    QFile out(QStringLiteral("/dev/null"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return -1;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    while ((n = in.read(buffer.data(), buffer.size())) > 0)
        out.write(buffer.constData(), n);
    return clock.nsecsElapsed() / 1e9;
}

// The transport's own ceiling: the file sent with sendfile over a bare
// loopback connection, received into the same kind of buffer.
double loopbackSeconds(const QString &path)
{
    // The port is left at zero, so the system picks a free one; getsockname then writes it back
    // into the address that the receiver connects to.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(listener, 1) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return -1;
    // Sends from a thread of its own because accept and sendfile block while this thread receives.
    // Listening has already begun, so the connection can be made before accept is reached.
    std::thread sender([listener, path] {
        const int peer = ::accept(listener, nullptr, nullptr);
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        off_t offset = 0;
        // One sendfile call may send less than asked; it advances the offset itself, so the loop
        // goes on from there.
        while (offset < kMediaBytes && ::sendfile(peer, file, &offset, size_t(kMediaBytes - offset)) > 0) {
        }
        ::close(file);
        ::close(peer);
    });
    const int receiver = ::socket(AF_INET, SOCK_STREAM, 0);
    QElapsedTimer clock;
    clock.start();
    ::connect(receiver, reinterpret_cast<sockaddr *>(&address), sizeof address);
    std::vector<char> chunk(4 << 20);
    qint64 total = 0;
    ssize_t n = 0;
    // Ends with 0 when the sender closes its side, which is why the total is compared with the
    // full size afterwards.
    while ((n = ::recv(receiver, chunk.data(), chunk.size(), 0)) > 0)
        total += n;
    const double seconds = clock.nsecsElapsed() / 1e9;
    sender.join();
    ::close(receiver);
    ::close(listener);
    return total == kMediaBytes ? seconds : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testsupport::useBuildTreeOfThisProgram();
    const QString mediaDir = testsupport::testDataDir() + QStringLiteral("/bench-media");
    QDir().mkpath(mediaDir);
    const QString mediaPath = mediaDir + QStringLiteral("/large.mp4");
    {
        // A file of the right size left by a run that ended early is used again; any other size,
        // or none, is written afresh. The inner scope closes the file, and so flushes it, before
        // anything reads it.
        QFile file(mediaPath);
        if (file.size() != kMediaBytes) {
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            QByteArray block(1 << 20, Qt::Uninitialized);
            // The shifted term keeps the pattern from repeating every 256 bytes: index 0 gives 0,
            // index 256 gives 1.
            for (int i = 0; i < block.size(); ++i)
                block[i] = char(i * 131 + (i >> 8));
            for (qint64 written = 0; written < kMediaBytes; written += block.size())
                file.write(block);
        }
    }

    testsupport::LocalBackend backend;
    if (!backend.start({QStringLiteral("demo"), {QStringLiteral("--media-dir"), mediaDir}})) {
        std::fprintf(stderr, "the local back end did not start\n");
        return 1;
    }

    const std::vector<double> http = httpQueryTimes(backend);
    const std::vector<double> engine = engineQueryTimes(backend.dataDir());
    // An empty list means a failed query, and the median could not index it.
    if (http.empty() || engine.empty()) {
        std::fprintf(stderr, "the query failed\n");
        return 1;
    }
    const double httpMs = median(http);
    const double engineMs = median(engine);
    std::printf("small query, kept-alive connection: %.3f ms median of %d\n", httpMs, kQueries);
    std::printf("same query in the engine (floor):   %.3f ms median of %d\n", engineMs, kQueries);
    std::printf("latency ratio (HTTP / engine):      %.2f\n", httpMs / engineMs);

    copySeconds(mediaPath); // brings the file into the page cache for both
    const double copy = copySeconds(mediaPath);
    const double loopback = loopbackSeconds(mediaPath);
    const double download = downloadSeconds(backend, QStringLiteral("large.mp4"));
    // Covers -1 from any of the three and keeps zero out of the divisions below.
    if (download <= 0 || copy <= 0 || loopback <= 0) {
        std::fprintf(stderr, "the download failed\n");
        return 1;
    }
    const double gib = double(kMediaBytes) / (1 << 30);
    std::printf("1 GiB media download:               %.2f GiB/s\n", gib / download);
    std::printf("plain copy of the file (floor):     %.2f GiB/s\n", gib / copy);
    std::printf("bare loopback sendfile (transport): %.2f GiB/s\n", gib / loopback);
    // Times divide the other way round from speeds: a copy of 0.2 s and a download of 0.5 s are 5
    // and 2 GiB/s, a ratio of 0.40.
    std::printf("throughput ratio (download / copy): %.2f\n", copy / download);
    std::printf("throughput ratio (download / bare loopback): %.2f\n", loopback / download);
    QFile::remove(mediaPath);
    return 0;
}

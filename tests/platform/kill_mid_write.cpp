/*
 * Runs a separate writer process on a store file, kills it after at least one finished write and
 * takes the last number it printed; integrityCheck() opens the file left behind on a connection of
 * its own.
 */
#include "kill_mid_write.h"

#include "child_process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace killtest {

void addValueSizeRows()
{
    QTest::addColumn<int>("valueBytes");
    QTest::newRow("64 KiB values") << 64 * 1024;
    QTest::newRow("1 MiB values") << 1024 * 1024;
    // Larger than the log's checkpoint threshold: kills also land in checkpoints.
    QTest::newRow("5 MiB values") << 5 * 1024 * 1024;
}

// A failed check returns from here only, with *lastDone possibly unset, so the caller must look
// for a failure itself.
void runWriterAndKill(
    const QString &kind, const QString &file, qint64 firstSeq, int valueBytes, qint64 *lastDone)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    testsupport::endWithThisProcess(writer);
    writer.start(QStringLiteral(STORE_WRITER),
        { kind, file, QString::number(firstSeq), QString::number(valueBytes) });
    QVERIFY2(writer.waitForStarted(5000), qPrintable(writer.errorString()));

    QByteArray output;
    while (!output.contains('\n')) {
        QVERIFY2(writer.waitForReadyRead(10000), "the writer finished no write");
        output += writer.readAllStandardOutput();
    }
    QThread::msleep(QRandomGenerator::global()->bounded(1, 150));
    // A writer that had already ended by itself would make the kill prove nothing.
    QCOMPARE(writer.state(), QProcess::Running);
    writer.kill(); // SIGKILL
    QVERIFY(writer.waitForFinished(5000));
    // Numbers printed between the last read and the kill are still in the pipe.
    output += writer.readAllStandardOutput();

    // Drops whatever follows the last newline: "7\n8\n" and "7\n8\n9" both give 8.
    const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
    bool isNumber = false;
    *lastDone = lines.last().toLongLong(&isNumber);
    QVERIFY2(isNumber, lines.last().constData());
}

QString integrityCheck(const QString &file)
{
    const QString connection = QStringLiteral("integrity-check");
    QString verdict;
    {
        // The inner scope destroys the query and the database handle before removeDatabase(),
        // which needs the connection unused.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                verdict = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return verdict;
}

} // namespace killtest

// The shared waits and the guard every suite links: a failure in awaited
// code, or an exception a test lets escape, fails the suite at once with
// its cause in the output, and the suite's children end with it.

#include "waits.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

struct ProbeRun
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString output;
};

// The probe is quick in every mode; 30 s only bounds a broken guard.
ProbeRun runProbe(const QByteArray &mode)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAIL_FAST_PROBE"), QString::fromLatin1(mode));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(FAIL_FAST_PROBE));
    ProbeRun run;
    run.finished = probe.waitForFinished(30000);
    if (!run.finished) {
        probe.kill();
        probe.waitForFinished(3000);
    }
    run.status = probe.exitStatus();
    run.exitCode = probe.exitCode();
    run.output = QString::fromUtf8(probe.readAll());
    return run;
}

// Gone, or a zombie nobody has reaped yet.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) == "Z";
}

} // namespace

class FailFastTest : public QObject
{
    Q_OBJECT

private slots:
    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("answered") << QByteArray("pass") << true << QStringList{"PASS   : FailFastProbe::probe()"};
        QTest::newRow("the awaited task throws")
                << QByteArray("throw") << false
                << QStringList{"FAIL!  : FailFastProbe::probe() the awaited task threw std::runtime_error: "
                               "the disk is full",
                               "fail_fast_probe.cpp"};
        QTest::newRow("the awaited task never ends")
                << QByteArray("hang") << false
                << QStringList{QStringLiteral("FAIL!  : FailFastProbe::probe() the awaited task did not end within %1 ms")
                                       .arg(300 * testsupport::kSlowdown),
                               "fail_fast_probe.cpp"};
        QTest::newRow("the test throws")
                << QByteArray("escape") << false
                << QStringList{"the suite stopped on an exception that escaped a test: std::logic_error: "
                               "no such row"};
    }

    void failuresNameTheirCause()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, passes);
        QFETCH(QStringList, expected);
        const ProbeRun run = runProbe(mode);
        QVERIFY2(run.finished, qPrintable(run.output));
        // A failing status, never a crash (an abort hides the cause behind a stack dump).
        QCOMPARE(run.status, QProcess::NormalExit);
        QVERIFY2((run.exitCode == 0) == passes, qPrintable(run.output));
        for (const QString &text : expected)
            QVERIFY2(run.output.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + run.output));
        QVERIFY(!run.output.contains(QLatin1String("Stack trace")));
    }

    void childrenEndWithTheSuite()
    {
        const ProbeRun run = runProbe("child");
        QVERIFY2(run.finished, qPrintable(run.output));
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        const QRegularExpressionMatch child = QRegularExpression(QStringLiteral("CHILD (\\d+)")).match(run.output);
        QVERIFY2(child.hasMatch(), qPrintable(run.output));
        const qint64 pid = child.captured(1).toLongLong();
        QVERIFY(pid > 0);
        TRY_VERIFY_WITHIN(hasEnded(pid), 5000);
    }
};

QTEST_GUILESS_MAIN(FailFastTest)
#include "tst_fail_fast.moc"

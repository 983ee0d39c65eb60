// The root's shared objects are reached through instance() only once one is
// installed: asking before, or after the installed one has gone, ends the
// process with the type's name rather than making a hidden object of its own.
#include <QProcess>
#include <QTest>

class TestInstalledInstances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void askingWithNothingInstalledFailsLoudly_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("gone");
        const char *const types[] = { "AppLifecycle", "AppSettings",   "DialogService", "KeepAwake",
                                      "Navigator",    "Permissions",   "PushClient",    "SystemBrowser",
                                      "ThemeManager", "UpdateService" };
        for (const char *type : types) {
            QTest::addRow("%s never installed", type) << QString::fromLatin1(type) << false;
            QTest::addRow("%s gone", type) << QString::fromLatin1(type) << true;
        }
    }

    void askingWithNothingInstalledFailsLoudly()
    {
        QFETCH(QString, type);
        QFETCH(bool, gone);
        QProcess probe;
        QStringList arguments { type };
        if (gone)
            arguments << QStringLiteral("gone");
        probe.start(QStringLiteral(INSTANCE_PROBE), arguments);
        QVERIFY2(probe.waitForFinished(10000), qPrintable(probe.errorString()));
        const QString error = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(!probe.readAllStandardOutput().contains("answered"), "instance() answered");
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QVERIFY2(error.contains(QStringLiteral("T = ") + type), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("nothing installed")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestInstalledInstances)
#include "tst_installed_instances.moc"

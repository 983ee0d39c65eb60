/*
 * Writes small .env files into a temporary folder and checks what EnvFile makes of them. Each test
 * takes its cases from a table: the content goes through writeEnv() to a path, EnvFile::load()
 * parses it, and the test asks for one key. Three outcomes are covered: a key with its exact
 * value, a key that must count as absent, and a file that load() refuses. Failures come as
 * EnvFileError, whose message has to name the file. init() runs before each table row, so no row
 * sees the file of another.
 */
#include "platform/env_file.h"
#include "test_folders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class EnvFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsValues_data();
    void readsValues();
    void leavesOutWhatIsNoKey_data();
    void leavesOutWhatIsNoKey();
    void failsOnAMissingOrEmptyFile_data();
    void failsOnAMissingOrEmptyFile();

private:
    QString writeEnv(const QByteArray &content) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void EnvFileTest::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder and the
    // .env in it. The "missing" row relies on this: its path must lead to nothing.
    m_dir = std::make_unique<QTemporaryDir>(
        testsupport::testDataDir() + QStringLiteral("/env-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

// The QFile closes when the function returns, so the bytes are on disk before the caller loads
// them. If the file can't be opened the path is returned all the same, and the trouble shows at
// the load.
QString EnvFileTest::writeEnv(const QByteArray &content) const
{
    const QString path = m_dir->filePath(QStringLiteral(".env"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void EnvFileTest::readsValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("SUPABASE_URL=http://127.0.0.1:54321\nOTHER=1\n")
                           << "SUPABASE_URL"
                           << "http://127.0.0.1:54321";
    // A key with nothing after the equals sign is present with an empty value, which is not the
    // same as absent: contains() must say true and value() must not throw.
    QTest::newRow("empty value is present")
        << QByteArray("ONESIGNALID=\nOTHER=1\n") << "ONESIGNALID"
        << "";
    QTest::newRow("last line without newline")
        << QByteArray("OTHER=1\nONESIGNALID=") << "ONESIGNALID"
        << "";
    QTest::newRow("key trimmed") << QByteArray("  ALLOW_UPDATE\t=false\n") << "ALLOW_UPDATE"
                                 << "false";
    // Unlike the key, the value is not trimmed: the space after the equals sign and the one at the
    // end stay, and a # inside a value starts no comment.
    QTest::newRow("value as written") << QByteArray("KEY= a b # no comment \n") << "KEY"
                                      << " a b # no comment ";
    // The first equals sign splits the line and later ones belong to the value, so the padding at
    // the end of a key survives.
    QTest::newRow("equals signs in the value")
        << QByteArray("SUPABASE_ANNON_KEY=eyJ.x==\n") << "SUPABASE_ANNON_KEY"
        << "eyJ.x==";
    QTest::newRow("double quotes removed") << QByteArray("KEY=\"a value\"\n") << "KEY"
                                           << "a value";
    QTest::newRow("single quotes removed") << QByteArray("KEY='a value'\n") << "KEY"
                                           << "a value";
    // One layer comes off: ""x"" becomes "x" with its inner quotes still there.
    QTest::newRow("one pair of quotes removed") << QByteArray("KEY=\"\"x\"\"\n") << "KEY"
                                                << "\"x\"";
    // Quotes go when the first and last characters are the same kind; here they are " and '.
    QTest::newRow("unmatched quotes kept") << QByteArray("KEY=\"x'\n") << "KEY"
                                           << "\"x'";
    // This one character is both first and last, so a parser that compares just the two ends would
    // take it for a pair. The length has to count too.
    QTest::newRow("lone quote kept") << QByteArray("KEY=\"\n") << "KEY"
                                     << "\"";
    // KEY sits between two other lines, so a carriage return left on it would show as "v\r".
    QTest::newRow("windows line ends") << QByteArray("A=1\r\nKEY=v\r\nB=2\r\n") << "KEY"
                                       << "v";
    QTest::newRow("comments and blank lines")
        << QByteArray("# KEY=old\n\n  \t\n  # x\nKEY=new\n") << "KEY"
        << "new";
    QTest::newRow("last of two wins") << QByteArray("KEY=first\nKEY=second\n") << "KEY"
                                      << "second";
    // The three escaped bytes are the UTF-8 form of the check mark, so the file must be decoded as
    // UTF-8 and not by the system's locale.
    QTest::newRow("utf-8") << QByteArray("KEY=Kampala \xe2\x9c\x93\n") << "KEY"
                           << QStringLiteral("Kampala ✓");
}

void EnvFileTest::readsValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const EnvFile env = EnvFile::load(writeEnv(content));
    QVERIFY(env.contains(key));
    QCOMPARE(env.value(key), value);
}

void EnvFileTest::leavesOutWhatIsNoKey_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::newRow("commented out")
        << QByteArray("#SUPABASE_ANNON_KEY=x\nA=1\n") << "SUPABASE_ANNON_KEY";
    QTest::newRow("indented comment")
        << QByteArray("  # SUPABASE_ANNON_KEY=x\nA=1\n") << "SUPABASE_ANNON_KEY";
    QTest::newRow("line without equals sign")
        << QByteArray("SUPABASE_ANNON_KEY\nA=1\n") << "SUPABASE_ANNON_KEY";
    QTest::newRow("keys are case-sensitive")
        << QByteArray("supabase_annon_key=x\n") << "SUPABASE_ANNON_KEY";
    // The line has a value but no name; it must not create an entry under the empty key.
    QTest::newRow("nothing before equals sign") << QByteArray("=x\nA=1\n") << "";
}

void EnvFileTest::leavesOutWhatIsNoKey()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    const QString path = writeEnv(content);
    const EnvFile env = EnvFile::load(path);
    QVERIFY(!env.contains(key));
    // Reading an absent key has to throw rather than return an empty string, which would look like
    // a key with an empty value.
    try {
        env.value(key);
        QFAIL("reading an absent key did not fail");
    } catch (const EnvFileError &error) {
        QVERIFY2(error.message().contains(path), error.what());
        // The row with the empty key has no name to look for in the message, so just its path is
        // checked.
        QVERIFY2(key.isEmpty() || error.message().contains(key), error.what());
    }
}

void EnvFileTest::failsOnAMissingOrEmptyFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << false << QByteArray() << "not found";
    QTest::newRow("empty") << true << QByteArray() << "empty";
    // Spaces, tabs and line ends of both kinds hold no content, so the file gets the same error as
    // one of zero bytes.
    QTest::newRow("white space only") << true << QByteArray(" \n\t\r\n\n") << "empty";
}

void EnvFileTest::failsOnAMissingOrEmptyFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString path = exists ? writeEnv(content) : m_dir->filePath(QStringLiteral(".env"));
    try {
        EnvFile::load(path);
        QFAIL("loading did not fail");
    } catch (const EnvFileError &error) {
        const QString message = error.message();
        QVERIFY2(message.contains(expected) && message.contains(path), error.what());
        // The message has to stay on a single line, even when the content it complains about is
        // made of line breaks.
        QVERIFY2(!message.contains(u'\n'), error.what());
    }
}

QTEST_GUILESS_MAIN(EnvFileTest)
#include "tst_env_file.moc"

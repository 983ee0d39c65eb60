// Gallery copies: made whole off the UI thread, replaced by a second save,
// refused for a missing source, and cleared with their folder.
#include "../backend/task_runner.h"

#include "platform/snack_bar_queue.h"
#include "services/gallery_saver_service.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The tests await GallerySaverService tasks through backendtest::run, then check the gallery
// folder on disk and the newest titled snack bar message. The home folder, the gallery and the
// message queue are shared by all the tests, and only the queue is reset between them. Qt Test
// runs the slots in declaration order, so the first test can expect a gallery with one file, and
// the copy-name test, which adds another, must stay after it.
QString lastTitledMessage()
{
    SnackBarQueue &queue = SnackBarQueue::titled();
    // Pending messages are newer than the one on show, so the last pending one wins. With neither,
    // the empty result fails the comparison.
    if (!queue.pending().isEmpty())
        return queue.pending().last().title + QStringLiteral(": ") + queue.pending().last().message;
    return queue.showing() ? queue.current().title + QStringLiteral(": ") + queue.current().message : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only: after a failed open the caller still goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SnackBarQueue::titled().clear(); }

    void aSecondSaveReplacesTheFirst()
    {
        const QString source = QDir::home().filePath(QStringLiteral("Film.mp4"));
        // 3 MiB first, 6 bytes second: a copy written over the old one without truncation would
        // keep a tail of 'a'.
        writeFile(source, QByteArray(3 << 20, 'a'));
        QVERIFY(backendtest::run(GallerySaverService::saveVideoToGallery(source, QStringLiteral("Film.mp4"))));
        writeFile(source, QByteArray("second"));
        QVERIFY(backendtest::run(GallerySaverService::saveVideoToGallery(source, QStringLiteral("Film.mp4"))));
        const QDir gallery(GallerySaverService::galleryFolder());
        QCOMPARE(gallery.dirName(), QStringLiteral("VantoraTV"));
        // Hidden files are listed too, so a leftover dot file would break the match.
        QCOMPARE(gallery.entryList(QDir::Files | QDir::Hidden), QStringList({ QStringLiteral("Film.mp4") }));
        QFile copy(gallery.filePath(QStringLiteral("Film.mp4")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("second"));
        QCOMPARE(lastTitledMessage(), QStringLiteral("Saved Successfully: Video saved to ") + gallery.path());
    }

    void aCopyNameStaysInsideTheGallery()
    {
        const QString source = QDir::home().filePath(QStringLiteral("x.mp4"));
        writeFile(source, "x");
        QVERIFY(backendtest::run(GallerySaverService::saveVideoToGallery(source, QStringLiteral("../escaped.mp4"))));
        // path() is the gallery's parent, where the ../ would lead if the name were joined as
        // given.
        QVERIFY(!QFile::exists(QFileInfo(GallerySaverService::galleryFolder()).path() + QStringLiteral("/escaped.mp4")));
        QVERIFY(QFile::exists(GallerySaverService::galleryFolder() + QStringLiteral("/__escaped.mp4")));
    }

    void aMissingSourceIsReported()
    {
        QVERIFY(!backendtest::run(GallerySaverService::saveVideoToGallery(QDir::home().filePath(QStringLiteral("gone.mp4")),
                                                                          QStringLiteral("gone.mp4"))));
        QCOMPARE(lastTitledMessage(), QStringLiteral("File Not Found: The video file could not be found"));
    }

    void clearingRemovesTheFolderAndSaysSoEvenWhenEmpty()
    {
        backendtest::run(GallerySaverService::clearSavedVideos());
        QVERIFY(!QDir(GallerySaverService::galleryFolder()).exists());
        QCOMPARE(lastTitledMessage(), QStringLiteral("Gallery Cleared: All saved videos have been removed"));
        // Without this the first clearing's message would satisfy the second comparison.
        SnackBarQueue::titled().clear();
        backendtest::run(GallerySaverService::clearSavedVideos());
        QCOMPARE(lastTitledMessage(), QStringLiteral("Gallery Cleared: All saved videos have been removed"));
    }
};

QTEST_GUILESS_MAIN(TestGallery)
#include "tst_gallery.moc"

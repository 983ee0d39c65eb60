// The display stays awake while any request is held, and only then.
#include "platform/keep_awake.h"

#include <QTest>

#include <optional>

class MediaKeepAwakeTest : public QObject
{
    Q_OBJECT

private slots:
    void activeWhileAnyRequestIsHeld();
    void movedRequestReleasesOnce();
};

void MediaKeepAwakeTest::activeWhileAnyRequestIsHeld()
{
    KeepAwake keepAwake;
    QVERIFY(!keepAwake.isActive());
    std::optional<KeepAwake::Request> screen(keepAwake.acquire());
    std::optional<KeepAwake::Request> view(keepAwake.acquire());
    QCOMPARE(keepAwake.holderCount(), 2);
    // The view pausing must not let the display sleep while the screen holds it.
    view.reset();
    QVERIFY(keepAwake.isActive());
    screen.reset();
    QVERIFY(!keepAwake.isActive());
}

void MediaKeepAwakeTest::movedRequestReleasesOnce()
{
    KeepAwake keepAwake;
    {
        KeepAwake::Request first = keepAwake.acquire();
        KeepAwake::Request second = std::move(first);
        QCOMPARE(keepAwake.holderCount(), 1);
        KeepAwake::Request third = keepAwake.acquire();
        third = std::move(second);
        QCOMPARE(keepAwake.holderCount(), 1);
    }
    QCOMPARE(keepAwake.holderCount(), 0);
}

QTEST_GUILESS_MAIN(MediaKeepAwakeTest)
#include "tst_media_keep_awake.moc"

#include "waits.h"

#include "platform/view_incubation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <memory>

// Asynchronous views are built in slices with the event loop run between
// them: they end without a window, and they never take the thread for the
// whole build.
namespace {

// A Loader building a large tree of items asynchronously, in several
// pieces (the repeater's items are made one after another).
const QByteArray kLargeAsyncView = R"(
import QtQuick
Item {
    property alias status: loader.status
    property alias active: loader.active
    Loader {
        id: loader
        asynchronous: true
        sourceComponent: Column {
            Repeater {
                model: 4000
                Rectangle {
                    width: 20; height: 4
                    color: index % 2 ? "red" : "blue"
                    Text { text: "row " + index }
                }
            }
        }
    }
}
)";

} // namespace

class TestViewIncubation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QQmlEngine> engine;

    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(engine.get());
        component.setData(qml, QUrl::fromLocalFile(QStringLiteral("view.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning().noquote() << component.errorString() << component.status();
        return object;
    }

    // How often the event loop ran until the view was built.
    int turnsUntilReady(QObject *view)
    {
        int turns = 0;
        QTimer tick;
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout, this, [&turns] { ++turns; });
        tick.start();
        if (!QTest::qWaitFor([view] { return view->property("status").toInt() == 1; /* Loader.Ready */ }, 20000))
            return -1;
        return turns;
    }

private Q_SLOTS:
    void init()
    {
        engine = std::make_unique<QQmlEngine>();
        ViewIncubation::install(*engine);
    }

    void cleanup()
    {
        engine.reset();
    }

    void buildsWithoutAWindowLettingTheEventLoopRun()
    {
        std::unique_ptr<QObject> view = create(kLargeAsyncView);
        QVERIFY(view);
        QCOMPARE(view->property("status").toInt(), 2); // Loader.Loading
        const int turns = turnsUntilReady(view.get());
        QVERIFY2(turns >= 0, "the view was never built");
        // The tree takes many slices; the loop ran between them.
        QVERIFY2(turns >= 3, qPrintable(QStringLiteral("the event loop ran %1 times").arg(turns)));
    }

    void aBuildStartedWhileAnotherRunsEndsToo()
    {
        std::unique_ptr<QObject> first = create(kLargeAsyncView);
        QVERIFY(first);
        QTest::qWait(5);
        std::unique_ptr<QObject> second = create(kLargeAsyncView);
        QVERIFY(second);
        QVERIFY(turnsUntilReady(first.get()) >= 0);
        QVERIFY(turnsUntilReady(second.get()) >= 0);
    }

    void aViewThatGoesMidBuildStopsItsBuild()
    {
        std::unique_ptr<QObject> view = create(kLargeAsyncView);
        QVERIFY(view);
        QTest::qWait(5);
        view->setProperty("active", false);
        view.reset();
        TRY_COMPARE_WITHIN(engine->incubationController()->incubatingObjectCount(), 0, 5000);
    }
};

QTEST_MAIN(TestViewIncubation)
#include "tst_view_incubation.moc"

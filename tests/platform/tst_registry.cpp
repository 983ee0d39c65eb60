/*
 * Checks how Registry creates, finds and closes controllers by recording the hooks they run.
 * Recording appends each constructor and hook call to g_events, and First and Second give the
 * registry two types to tell apart. Instances are made by lambdas passed to put(), so the list
 * also shows whether a lambda was called at all. init() clears the list and makes a new registry
 * before each test, and the tests about closing clear the list once more after registering, to see
 * just the close hooks.
 */
#include "platform/registry.h"

#include <QTest>

namespace {

// Records the order in which hooks ran, across instances.
QStringList g_events;

// Logs its steps as "name:step", so that two instances of one type can be told apart in g_events.
class Recording : public Controller
{
public:
    explicit Recording(QString name)
        : m_name(std::move(name))
    {
        // Reads the member, because the parameter has already been moved from.
        g_events << m_name + ":ctor";
    }
    void onInit() override { g_events << m_name + ":init"; }
    void onReady() override { g_events << m_name + ":ready"; }
    void onClose() override { g_events << m_name + ":close"; }
    QString m_name;
};

// Adds nothing to Recording: the registry is asked by type, so the tests need types that differ in
// identity alone.
class First : public Recording
{
public:
    using Recording::Recording;
};

class Second : public Recording
{
public:
    using Recording::Recording;
};

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        g_events.clear();
        registry = std::make_unique<Registry>();
    }

    void registeringRunsHooksBeforeReturning()
    {
        registry->put<First>([] { return std::make_unique<First>(QStringLiteral("a")); });
        // Compared right after put() returns, with no event loop run in between, so a hook that
        // was merely queued would be missing here.
        QCOMPARE(g_events, QStringList({ "a:ctor", "a:init", "a:ready" }));
        registry->put<Second>([] { return std::make_unique<Second>(QStringLiteral("b")); });
        // mid(3) skips the three events of "a" and leaves those of "b".
        QCOMPARE(g_events.mid(3), QStringList({ "b:ctor", "b:init", "b:ready" }));
    }

    void secondRegistrationKeepsTheFirstInstance()
    {
        First *first
            = registry->put<First>([] { return std::make_unique<First>(QStringLiteral("a")); });
        First *again
            = registry->put<First>([] { return std::make_unique<First>(QStringLiteral("again")); });
        // The second put() hands back the existing instance, so a caller gets a usable pointer
        // whether or not it was the first to register.
        QCOMPARE(again, first);
        QCOMPARE(registry->find<First>(), first);
        // Nothing of the second one ran: not even its constructor.
        QVERIFY(!g_events.join(',').contains("again"));
    }

    void findFailsWhenAbsent()
    {
        QVERIFY(!registry->isRegistered<First>());
        // find() throws for an absent controller where tryFind() returns null, so a caller picks
        // the one that suits whether absence is expected.
        QVERIFY_THROWS_EXCEPTION(NotRegisteredError, registry->find<First>());
        QCOMPARE(registry->tryFind<First>(), nullptr);
    }

    void tagsKeepSeparateInstances()
    {
        First *home
            = registry->put<First>([] { return std::make_unique<First>(QStringLiteral("home")); },
                QStringLiteral("home_row_1"));
        First *movie
            = registry->put<First>([] { return std::make_unique<First>(QStringLiteral("movie")); },
                QStringLiteral("movie_row_Action"));
        QVERIFY(home != movie);
        QCOMPARE(registry->find<First>(QStringLiteral("movie_row_Action")), movie);
        // Type and tag together form the key: two tagged instances do not fill the untagged slot,
        // and "home_row_2" does not fall back to "home_row_1".
        QVERIFY(!registry->isRegistered<First>());
        QVERIFY_THROWS_EXCEPTION(
            NotRegisteredError, registry->find<First>(QStringLiteral("home_row_2")));
    }

    void removeClosesOnlyThatInstance()
    {
        registry->put<First>(
            [] { return std::make_unique<First>(QStringLiteral("a")); }, QStringLiteral("x"));
        registry->put<Second>([] { return std::make_unique<Second>(QStringLiteral("b")); });
        g_events.clear();
        QVERIFY(registry->remove<First>(QStringLiteral("x")));
        QCOMPARE(g_events, QStringList({ "a:close" }));
        // The slot is already empty, so a second removal reports false.
        QVERIFY(!registry->remove<First>(QStringLiteral("x")));
        QVERIFY(registry->isRegistered<Second>());
        // A removed slot can be registered anew.
        registry->put<First>(
            [] { return std::make_unique<First>(QStringLiteral("c")); }, QStringLiteral("x"));
        QVERIFY(registry->isRegistered<First>(QStringLiteral("x")));
    }

    void clearClosesNewestFirst()
    {
        registry->put<First>([] { return std::make_unique<First>(QStringLiteral("a")); });
        registry->put<Second>([] { return std::make_unique<Second>(QStringLiteral("b")); });
        g_events.clear();
        registry->clear();
        // "b" was registered last and closes first, so "a" has not been closed yet when the hook
        // of "b" runs.
        QCOMPARE(g_events, QStringList({ "b:close", "a:close" }));
        QVERIFY(!registry->isRegistered<First>());
    }

private:
    std::unique_ptr<Registry> registry;
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"

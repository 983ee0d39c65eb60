/*
 * Checks how a VJsController loads the channel cards, stores them and ages them by a clock the
 * tests move by hand. Controllers made one after another share the fixture's store, so a new one
 * stands for a restart of the app. The tests fill the store, advance the clock, make a new
 * controller and read from its channels and the request counters whether stored or fresh data was
 * used. Paging is checked per VJ through the model that modelForVJ() returns. The outage test
 * stops the server and has to stay the last slot.
 */
#include "catalogue_controller_fixture.h"

#include "controllers/vjs_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace controllertest;

namespace {

QStringList namesOf(const QVariantList &channels)
{
    QStringList names;
    for (const QVariant &channel : channels)
        names.append(channel.toMap().value(QStringLiteral("name")).toString());
    return names;
}

// In milliseconds and 64 bits wide, so products of it match the qint64 test columns, whose type
// has to agree exactly.
constexpr qint64 minute = 60 * 1000;

} // namespace

class TestVJsController : public QObject
{
    Q_OBJECT

    CatalogueFixture fixture;
    // The names in the order the back end returns them; the channels are expected to follow that
    // order.
    QStringList allNames;

    std::unique_ptr<VJsController> make()
    {
        return std::make_unique<VJsController>(fixture.edge(), fixture.store(), fixture.clock());
    }

    // Waits for every load and background refresh of the controller.
    bool settle(VJsController &vjs)
    {
        return waitFor([&] { return !vjs.isLoading() && !vjs.isRefreshing(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.start());
        allNames = run(fixture.edge()->getVJNames());
        QCOMPARE(allNames.size(), 7);
    }

    void init()
    {
        fixture.resetStore();
        fixture.resetRequests();
    }

    void channelCards()
    {
        QVariantList titles;
        // Six titles, of which a card takes the first five: movie, series, movie, movie, series.
        // That gives 3 films and 2 series, and the sixth title is not counted. The recent content
        // is the first three of them.
        for (const char *type : { "movie", "series", "movie", "movie", "series", "movie" })
            titles.append(QVariantMap { { "content_type", type }, { "title", type } });
        const QVariantMap card = VJsController::buildChannel(QStringLiteral("Ab Cd"), titles, fixture.clock().now());
        QCOMPARE(card.value("id").toString(), QStringLiteral("ab_cd"));
        QCOMPARE(card.value("avatar").toString(), QStringLiteral("A"));
        QCOMPARE(card.value("contentCount").toInt(), 5);
        QCOMPARE(card.value("moviesCount").toInt(), 3);
        QCOMPARE(card.value("seriesCount").toInt(), 2);
        QCOMPARE(card.value("recentContent").toList(), titles.mid(0, 3));
        // The time carries no Z, the mark of UTC in ISO dates.
        QVERIFY(!card.value("lastUpdated").toString().contains(QLatin1Char('Z')));
        QCOMPARE(VJsController::buildChannel(QStringLiteral("Kevo"), {}, fixture.clock().now()).value("id").toString(),
                 QStringLiteral("kevo"));
    }

    // The stored channels: used below 15 minutes, refreshed in the
    // background past 5 minutes, loaded anew from 15 minutes.
    void storedChannelsByTheirAge_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("4 min") << 4 * minute << true << false;
        // Both limits are strict on one side: exactly 5 minutes needs no refresh yet, and exactly
        // 15 minutes is already too old to be used.
        QTest::newRow("5 min exactly") << 5 * minute << true << false;
        QTest::newRow("5 min and 1 ms") << 5 * minute + 1 << true << true;
        QTest::newRow("14:59.999") << 15 * minute - 1 << true << true;
        QTest::newRow("15 min") << 15 * minute << false << false;
    }

    void storedChannelsByTheirAge()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, used);
        QFETCH(bool, refreshed);
        {
            auto first = make();
            run(first->externalFetchVJs());
            QCOMPARE(namesOf(first->channels()), allNames);
        }
        // A marker shows whether the stored copy was the one read.
        QVariantMap record = fixture.store().read(QStringLiteral("vjs_data")).toMap();
        QVariantList channels = record.value("channels").toList();
        QVariantMap card = channels.first().toMap();
        // The back end does not send this key, so a channel that has it can only come from the
        // stored copy.
        card.insert(QStringLiteral("marker"), true);
        channels[0] = card;
        record.insert(QStringLiteral("channels"), channels);
        fixture.store().write(QStringLiteral("vjs_data"), record);
        // Reopened so that the altered record is read back from disk. The clock is moved after
        // that, which ages the stored copy without a real wait.
        fixture.reopenStore();
        fixture.clock().advance(std::chrono::milliseconds(ageMs));
        fixture.resetRequests();

        auto vjs = make();
        QSignalSpy refreshing(vjs.get(), &VJsController::isRefreshingChanged);
        run(vjs->externalFetchVJs());
        // Looked at before the refresh has settled: the stored copy is shown at once, and the
        // fresh channels take its place later.
        QCOMPARE(vjs->channels().first().toMap().contains(QStringLiteral("marker")), used);
        QCOMPARE(vjs->isRefreshing(), refreshed);
        QVERIFY(settle(*vjs));
        // One refresh changes the flag twice, on and off again. A full load from 15 minutes on
        // does not touch it.
        QCOMPARE(refreshing.count(), refreshed ? 2 : 0);
        // No request is sent exactly when the stored copy is young enough to need no refresh.
        QCOMPARE(fixture.restRequests() == 0, used && !refreshed);
        QCOMPARE(vjs->channels().first().toMap().contains(QStringLiteral("marker")), used && !refreshed);
        QCOMPARE(namesOf(vjs->channels()), allNames);
    }

    void namesLiveTwoHours_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("used");
        QTest::newRow("1:59:59.999") << 120 * minute - 1 << true;
        QTest::newRow("2:00:00") << 120 * minute << false;
    }

    void namesLiveTwoHours()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, used);
        // One stored name instead of seven shows which list was used. The channels themselves are
        // not in the store here, so they have to be loaded from the names.
        fixture.store().write(QStringLiteral("vj_names"), QStringList { QStringLiteral("Emmy") });
        fixture.store().write(QStringLiteral("vj_names_time"), fixture.clock().nowMSecs() - ageMs);
        auto vjs = make();
        run(vjs->externalFetchVJs());
        QCOMPARE(namesOf(vjs->channels()), used ? QStringList { QStringLiteral("Emmy") } : allNames);
        // Names that have expired are replaced in the store by the seven from the back end.
        QCOMPARE(fixture.store().read(QStringLiteral("vj_names")).toStringList().size(), used ? 1 : 7);
    }

    // Two asks while the stored copy is between 5 and 15 minutes old start
    // one background refresh.
    void oneBackgroundRefreshAtATime()
    {
        {
            auto first = make();
            run(first->externalFetchVJs());
        }
        // Six minutes is past the refresh limit for channels but well within the two hours for
        // names, so the names cause no request.
        fixture.clock().advance(std::chrono::milliseconds(6 * minute));
        auto vjs = make();
        fixture.resetRequests();
        run(vjs->externalFetchVJs());
        QVERIFY(vjs->isRefreshing());
        run(vjs->externalFetchVJs());
        QVERIFY(settle(*vjs));
        // Names are still stored: one lookup of each VJ, by one refresh.
        QCOMPARE(fixture.restRequests(QStringLiteral("vjs")), 7);
        // The clock has not moved since, so the stored time equals it exactly once the refresh has
        // written its result.
        QCOMPARE(fixture.store().read(QStringLiteral("vjs_data_time")).toLongLong(), fixture.clock().nowMSecs());
    }

    // A VJ page replaces the 5-title preview with page 1 of 20; further
    // pages follow; an empty page changes nothing and is asked again.
    void vjPagesFollowThePreview()
    {
        const QString emmy = QStringLiteral("Emmy");
        const QVariantList all = run(fixture.edge()->getVJsByVJ(1, emmy, 100));
        QVERIFY(all.size() > 5 && all.size() < 20);   // more than the preview, one page
        auto vjs = make();
        run(vjs->externalFetchVJs());
        TitleListModel *model = vjs->modelForVJ(emmy);
        QCOMPARE(model->items(), all.mid(0, 5));
        // Page 0 means that only the preview is held; the first real page replaces the preview and
        // is not added to it.
        QCOMPARE(vjs->pageForVJ(emmy), 0);

        run(vjs->loadVJContent(emmy));
        QCOMPARE(vjs->selectedVJ(), emmy);
        QCOMPARE(model->items(), all);
        QCOMPARE(vjs->pageForVJ(emmy), 1);
        QCOMPARE(vjs->getVJMovies(emmy).size() + vjs->getVJSeries(emmy).size(), all.size());

        fixture.resetRequests();
        run(vjs->loadVJContent(emmy));   // held: only the selection
        QCOMPARE(fixture.restRequests(), 0);

        // The empty page 2 leaves the page at 1, so the second attempt asks for the same page
        // again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            fixture.resetRequests();
            run(vjs->loadMoreVJContent(emmy));
            QVERIFY(fixture.restRequests() > 0);
            QCOMPARE(model->items(), all);
            QCOMPARE(vjs->pageForVJ(emmy), 1);
        }

        // A background refresh renews the card and keeps the opened page.
        fixture.clock().advance(std::chrono::milliseconds(6 * minute));
        run(vjs->externalFetchVJs());
        QVERIFY(settle(*vjs));
        QCOMPARE(model->items(), all);
        QCOMPARE(vjs->pageForVJ(emmy), 1);
    }

    // A page that arrives after the channels were replaced is dropped.
    void pageAnsweredAfterARefreshIsDropped()
    {
        const QString kevo = QStringLiteral("Kevo");
        auto vjs = make();
        run(vjs->externalFetchVJs());
        QSignalSpy held(&fixture.network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        // The refresh also asks for this path. The hold therefore has to be taken up by Kevo's
        // page, and its answer awaited, before the refresh starts.
        fixture.network().holdNext(QStringLiteral("/rest/v1/vjs"));
        auto page = std::make_shared<backendtest::Outcome<void>>();
        backendtest::collect(vjs->loadVJContent(kevo), page);
        QVERIFY(held.wait(10000));
        run(vjs->refreshVJChannels());
        fixture.network().releaseHeld();
        QVERIFY(waitFor([&] { return page->done; }));
        // Back to the preview of 5 titles and page 0: the late page neither fills the new model
        // nor advances its page.
        QCOMPARE(vjs->modelForVJ(kevo)->count(), 5);
        QCOMPARE(vjs->pageForVJ(kevo), 0);
    }

    // Last: the back end goes away. The pull-to-refresh keeps the channels
    // and the stored copies; a first start stores no empty names.
    void outageKeepsChannelsAndStore()
    {
        auto vjs = make();
        run(vjs->externalFetchVJs());
        const QVariantList channels = vjs->channels();
        QStringList keys { "vjs_data", "vjs_data_time", "vj_names", "vj_names_time" };
        // Copies of the four stored values, taken while the server still runs, to show that a
        // failed refresh overwrites none of them.
        QVariantList stored;
        for (const QString &key : keys)
            stored.append(fixture.store().read(key));

        fixture.server().stop();
        run(vjs->refreshVJChannels());
        QCOMPARE(vjs->channels(), channels);
        QVERIFY(!vjs->error().isEmpty());
        QVERIFY(!vjs->isLoading());
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(fixture.store().read(keys.at(i)), stored.at(i));
        run(vjs->loadMoreVJContent(QStringLiteral("Emmy")));
        QCOMPARE(vjs->modelForVJ(QStringLiteral("Emmy"))->count(), 5);
        // A failed page reports its error on the VJ's own model and leaves the preview in place.
        QVERIFY(!vjs->modelForVJ(QStringLiteral("Emmy"))->error().isEmpty());

        // With an empty store the controller has nothing to fall back on. An empty list of names
        // stored now would count as valid for two hours, so none of the keys may be written.
        fixture.resetStore();
        auto offline = make();
        run(offline->externalFetchVJs());
        QVERIFY(offline->channels().isEmpty());
        QVERIFY(!offline->error().isEmpty());
        for (const QString &key : keys)
            QVERIFY(!fixture.store().contains(key));
    }
};

QTEST_GUILESS_MAIN(TestVJsController)
#include "tst_vjs_controller.moc"

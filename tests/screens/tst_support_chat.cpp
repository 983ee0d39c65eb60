// The support chat's state against the local back end: which rows make up a
// conversation, that nobody reads another's, live replies, sending (also
// offline, with its retry), deleting and pictures at the size limit.

#include "community_fixture.h"
#include "waits.h"
#include "test_folders.h"

#include "backend/storage_client.h"
#include "screens/community/chat_screen_state.h"
#include "screens/community/image_preview_screen_state.h"
#include "platform/snack_bar_queue.h"
#include "services/chat_image_sender.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using communitytest::messagesOf;

namespace {

// Runs ChatScreenState objects for real test users against a local server, with the fixture
// playing the support desk. Results are read from two sides: the rows the chat shows, and the
// messages table through stored(). The table is emptied before each run, so tests can compare
// exact lists and counts. Chat calls return at once and are awaited with the TRY macros, while
// bare coroutines go through finish(), which keeps the event loop turning until they end.
template<typename T>
bool finish(QCoro::Task<T> task, std::exception_ptr *failure = nullptr, int limitMs = 20000)
{
    bool done = false;
    // Everything is passed as a parameter and nothing captured: parameters are kept in the
    // coroutine's frame, while captures would die with this temporary lambda at its first
    // suspension.
    [](QCoro::Task<T> task, bool *done, std::exception_ptr *failure) -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            // A task that throws still counts as done. A caller that cares must pass failure or
            // check the task's result, since true means ended, not succeeded.
            if (failure)
                *failure = std::current_exception();
        }
        *done = true;
    }(std::move(task), &done, failure);
    QDeadlineTimer deadline(limitMs);
    // Network replies and timers advance only while events are processed, so blocking here would
    // keep the task from ever ending.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done;
}

// The size is part of the file name, so pictures of different sizes do not overwrite each other.
// The file is closed when this returns, which puts all bytes on disk before the caller reads them.
QString pictureOf(qint64 bytes)
{
    const QString path = QDir(testsupport::testDataDir()).filePath(QStringLiteral("chat-picture-%1.png").arg(bytes));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray content("\x89PNG\r\n\x1a\n", 8);
    // Only the PNG signature is real and the rest is filler: 100 bytes are the 8 of the signature
    // and 92 times x. A size below 8 would cut the signature.
    content.resize(bytes, 'x');
    file.write(content);
    return path;
}

} // namespace

// The fixture and the two users serve the whole suite. The users are declared after the fixture,
// so their clients are destroyed before the server they talk to.
class TestSupportChat : public QObject
{
    Q_OBJECT

    communitytest::Fixture m_fixture;
    communitytest::User m_ann;
    communitytest::User m_bob;

    // Streaming does not prove that the stored rows have arrived, so tests that need those wait
    // for a known row as well.
    static void waitLoaded(ChatScreenState &chat)
    {
        TRY_VERIFY_WITHIN(chat.isStreaming(), 10000);
    }

    static QStringList shownIn(ChatScreenState &chat)
    {
        return messagesOf(chat.messages()->rows());
    }

    // A field of the first row shown, empty while nothing is.
    static QString firstRowField(ChatScreenState &chat, const char *field)
    {
        const QVariantList rows = chat.messages()->rows();
        return rows.isEmpty() ? QString() : rows.first().toMap().value(QLatin1String(field)).toString();
    }

    // The filter is appended to the query as it is, in the form column=eq.value. This shows what
    // reached the table, whatever the screen claims.
    QJsonArray stored(const QString &filter)
    {
        int status = 0;
        return m_fixture.server.serviceRequest("GET", QStringLiteral("/rest/v1/messages?select=*&") + filter, {}, &status)
                .array();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fixture.start());
        m_ann = m_fixture.newUser(QStringLiteral("ann"));
        m_bob = m_fixture.newUser(QStringLiteral("bob"));
        // A user who could not be created has an empty id. Failing here stops the suite before its
        // tests run.
        QVERIFY(!m_ann.id.isEmpty() && !m_bob.id.isEmpty());
    }

    // Rows and snack bars outlive a single test, so both are cleared before each test and each
    // data row.
    void init()
    {
        m_fixture.clearMessages();
        SnackBarQueue::messenger().clear();
    }

    void conversation_data()
    {
        QTest::addColumn<QString>("sender");   // "own", "desk", or an address
        QTest::addColumn<QString>("receiver"); // "own" for the user's address
        QTest::addColumn<QString>("message");  // %L and %E stand for the user's local part and address
        QTest::addColumn<bool>("shown");
        QTest::newRow("own") << "own" << "" << "my question" << true;
        QTest::newRow("to the user") << "desk" << "own" << "a reply" << true;
        // With a local part of ann this reads "Hello [To: ann]". The row has no receiver, so only
        // the mark in the text ties it to the user.
        QTest::newRow("desk, [To: L]") << "desk" << "" << "Hello [To: %L]" << true;
        QTest::newRow("desk, @E") << "desk" << "" << "ping @%E" << true;
        QTest::newRow("desk, @L") << "desk" << "" << "thanks @%L" << true;
        // The mark is case-sensitive.
        QTest::newRow("desk, lower-case to") << "desk" << "" << "Hello [to: %L]" << false;
        QTest::newRow("desk, no mark") << "desk" << "" << "maintenance tonight" << false;
        // Gives "[To: annx]" for ann: a name that merely begins with the user's must not match.
        QTest::newRow("desk, another user's mark") << "desk" << "" << "Hello [To: %Lx]" << false;
        // The user's full address with more text behind it, so a comparison by prefix would
        // wrongly show it.
        QTest::newRow("to a look-alike address") << "desk" << "%E.evil" << "for someone else" << false;
        QTest::newRow("to the address in capitals") << "desk" << "upper" << "for someone else" << false;
        // A correct mark counts only when the desk's own address sent it.
        QTest::newRow("look-alike desk address") << "support.team@example.com" << "" << "Hi [To: %L]" << false;
    }
    void conversation()
    {
        QFETCH(QString, sender);
        QFETCH(QString, receiver);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        const QString local = m_ann.email.section(u'@', 0, 0);
        message.replace(QStringLiteral("%L"), local).replace(QStringLiteral("%E"), m_ann.email);
        receiver = receiver == QLatin1String("own")     ? m_ann.email
                   : receiver == QLatin1String("upper") ? m_ann.email.toUpper()
                                                        : QString(receiver).replace(QStringLiteral("%E"), m_ann.email);
        QJsonObject row { { "message", message }, { "type", "text" }, { "url", "" } };
        if (sender == QLatin1String("own")) {
            row.insert("sender_email", m_ann.email);
            row.insert("sender_id", m_ann.id);
        } else if (sender == QLatin1String("desk")) {
            row.insert("sender_email", m_fixture.deskEmail);
            row.insert("sender_id", m_fixture.deskId);
        } else {
            // Such a sender has no account here, so the row carries no sender_id.
            row.insert("sender_email", sender);
        }
        // Without a receiver the column is left out, which is not the same as storing an empty
        // text.
        if (!receiver.isEmpty())
            row.insert("receiver_email", receiver);
        m_fixture.serviceInsert("messages", row);
        // A row that always belongs, so that a load is known to have answered.
        m_fixture.deskWrites(QStringLiteral("marker"), m_ann.email);

        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        // The marker was written after the row under test, so once it shows, a missing row was
        // filtered out and is not just late.
        TRY_VERIFY_WITHIN(shownIn(chat).contains(QStringLiteral("marker")), 5000);
        QCOMPARE(shownIn(chat).contains(message), shown);
    }

    void nobodyReadsAnothersConversation()
    {
        const QString bobLocal = m_bob.email.section(u'@', 0, 0);
        ChatScreenState ann(m_ann.client.get());
        ChatScreenState bob(m_bob.client.get());
        // Written before bob's chat has loaded, so his list covers both a row from the load and,
        // below, a live one.
        m_fixture.deskWrites(QStringLiteral("loaded for bob [To: %1]").arg(bobLocal));
        waitLoaded(ann);
        waitLoaded(bob);

        ann.send(QStringLiteral("ann's secret"));
        m_fixture.deskWrites(QStringLiteral("reply to ann"), m_ann.email);
        m_fixture.deskWrites(QStringLiteral("mentions @%1 and @%2").arg(m_ann.email.section(u'@', 0, 0), m_ann.email));
        // Written after the desk's rows for ann. When bob sees it, those have had their chance to
        // reach him wrongly.
        m_fixture.deskWrites(QStringLiteral("live for bob"), m_bob.email);
        TRY_VERIFY_WITHIN(shownIn(ann).contains(QStringLiteral("reply to ann")), 10000);
        TRY_VERIFY_WITHIN(shownIn(bob).contains(QStringLiteral("live for bob")), 10000);
        // The whole list is compared, so one extra row fails the test.
        QCOMPARE(shownIn(bob), QStringList({ QStringLiteral("loaded for bob [To: %1]").arg(bobLocal),
                                           QStringLiteral("live for bob") }));

        // A fresh load and the table itself, as bob reads them, hold none of ann's.
        ChatScreenState reloaded(m_bob.client.get());
        waitLoaded(reloaded);
        TRY_COMPARE_WITHIN(shownIn(reloaded).size(), 2, 5000);
        QVariantList raw;
        // Reads the table with bob's client and no filter, so it is the server that must withhold
        // the rows, not the chat's own selection.
        QVERIFY(finish([](backend::SupabaseClient *client, QVariantList *raw) -> QCoro::Task<> {
            *raw = co_await client->from(QString::fromLatin1("messages")).select(QString::fromLatin1("*")).rows();
        }(m_bob.client.get(), &raw)));
        // Ann's secret and the reply to her both contain "ann", while the texts meant for bob do
        // not.
        for (const QString &text : messagesOf(raw))
            QVERIFY2(!text.contains(QLatin1String("ann")), qPrintable(text));
    }

    void aSentMessageShowsAtOnceAndStays()
    {
        {
            // The inner scope destroys this chat, so the one opened afterwards can only show what
            // the server kept.
            ChatScreenState chat(m_ann.client.get());
            waitLoaded(chat);
            chat.send(QStringLiteral("   hello desk  \n"));
            // Compared without waiting: the trimmed text is in view before the server has
            // answered.
            QCOMPARE(shownIn(chat), QStringList { QStringLiteral("hello desk") });
            QCOMPARE(firstRowField(chat, "status"), QStringLiteral("sending"));
            TRY_COMPARE_WITHIN(firstRowField(chat, "status"), QStringLiteral("sent"), 10000);
            // The confirmed row takes the place of the provisional one and does not join it.
            QCOMPARE(shownIn(chat), QStringList { QStringLiteral("hello desk") });
            // Blank after trimming, so nothing is sent. The pause gives a wrongly sent row time to
            // show.
            chat.send(QStringLiteral("   "));
            QTest::qWait(200);
            QCOMPARE(shownIn(chat).size(), 1);
        }
        ChatScreenState reopened(m_ann.client.get());
        waitLoaded(reopened);
        TRY_COMPARE_WITHIN(shownIn(reopened), QStringList { QStringLiteral("hello desk") }, 5000);
        QCOMPARE(stored(QStringLiteral("sender_email=eq.") + m_ann.email).size(), 1);
    }

    void aReplyAppearsLive()
    {
        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        // Empty at first, so the reply below cannot come from the initial load.
        QVERIFY(shownIn(chat).isEmpty());
        m_fixture.deskWrites(QStringLiteral("live reply"), m_ann.email);
        // Long before the 30 s reload.
        TRY_COMPARE_WITHIN(shownIn(chat), QStringList { QStringLiteral("live reply") }, 5000);
    }

    void anOfflineSendIsOfferedAgain()
    {
        // Declared before carol, whose client is given a pointer to it, so that it outlives her.
        communitytest::SwitchableNetwork network;
        communitytest::User carol = m_fixture.newUser(QStringLiteral("carol"), &network);
        // Bounds the insert that gets no answer: it fails after 5 s, within the 10 s allowed for
        // the retry offer.
        carol.client->setDefaultTimeout(std::chrono::milliseconds(5000));
        ChatScreenState chat(carol.client.get());
        waitLoaded(chat);

        // The insert waits on a server that never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Once offline is set, requests go to this port, where the connection opens but no reply
        // comes. The chat has loaded by then.
        network.offlinePort = silent.serverPort();
        network.offline = true;
        QSignalSpy retry(&chat, &ChatScreenState::retryTextChanged);
        chat.send(QStringLiteral("sent while offline"));
        QCOMPARE(shownIn(chat), QStringList { QStringLiteral("sent while offline") });
        QCOMPARE(firstRowField(chat, "status"), QStringLiteral("sending"));
        // A reply that comes live meanwhile leaves the message being sent in view.
        m_fixture.deskWrites(QStringLiteral("desk while sending"), carol.email);
        // The message being sent stays below the newer reply. The 4 s limit is shorter than the 5
        // s time-out, so this is seen before the send fails.
        TRY_COMPARE_WITHIN(shownIn(chat),
                                  QStringList({ QStringLiteral("desk while sending"), QStringLiteral("sent while offline") }),
                                  4000);
        QVERIFY(retry.wait(10000));
        QCOMPARE(chat.retryText(), QStringLiteral("sent while offline"));
        // The failed message leaves the list and lives on only as the retry text.
        QCOMPARE(shownIn(chat), QStringList { QStringLiteral("desk while sending") });
        QCOMPARE(stored(QStringLiteral("sender_email=eq.") + carol.email).size(), 0);

        network.offline = false;
        chat.retry();
        // Cleared at once, before the new attempt has finished.
        QCOMPARE(chat.retryText(), QString());
        // Exactly one row: the failed attempt left nothing behind that the retry would double.
        TRY_COMPARE_WITHIN(stored(QStringLiteral("sender_email=eq.") + carol.email).size(), 1, 10000);
        TRY_COMPARE_WITHIN(shownIn(chat),
                                  QStringList({ QStringLiteral("desk while sending"), QStringLiteral("sent while offline") }),
                                  10000);
    }

    void deletingRemovesAtOnce()
    {
        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        chat.send(QStringLiteral("to delete"));
        TRY_COMPARE_WITHIN(stored(QStringLiteral("sender_email=eq.") + m_ann.email).size(), 1, 10000);
        // A new message first has a local id starting with temp_. The test waits for the server's
        // id, because that is the one the stored row can be deleted by.
        TRY_VERIFY_WITHIN(!firstRowField(chat, "id").isEmpty() && !firstRowField(chat, "id").startsWith("temp_"), 5000);
        const QString id = firstRowField(chat, "id");
        chat.deleteMessage(id);
        // Gone from view without waiting, while the row in the table follows later.
        QVERIFY(shownIn(chat).isEmpty());
        TRY_COMPARE_WITHIN(stored(QStringLiteral("sender_email=eq.") + m_ann.email).size(), 0, 10000);
    }

    void picturesUpToTheLimitAreSent_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("sent");
        // The limit itself is still allowed, so the pair of rows pins the comparison to the byte.
        QTest::newRow("exactly 5 MiB") << ChatImageSender::kMaxBytes << true;
        QTest::newRow("one byte more") << ChatImageSender::kMaxBytes + 1 << false;
    }
    void picturesUpToTheLimitAreSent()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, sent);
        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        // Reset after the chat has loaded, so the count below belongs to this picture alone.
        m_fixture.server.resetRequestCounts();
        QSignalSpy snacks(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        std::exception_ptr failure;
        QVERIFY(finish(chat.sendMedia(pictureOf(bytes), QStringLiteral("  a caption ")), &failure));
        // A picture that is too large is reported in a snack bar and not thrown, so both rows
        // expect no exception.
        QVERIFY(!failure);
        // Zero requests for the larger file: it is refused before any upload starts.
        QCOMPARE(m_fixture.server.requestCount(QStringLiteral("/storage/v1/object/image_messages")), sent ? 1 : 0);
        const QJsonArray rows = stored(QStringLiteral("type=eq.image&sender_email=eq.") + m_ann.email);
        QCOMPARE(rows.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(rows.first().toObject().value("message").toString(), QStringLiteral("a caption"));
            // The name appears twice because the bucket holds a folder of the same name.
            QVERIFY(rows.first().toObject().value("url").toString().contains(QLatin1String("/image_messages/image_messages/")));
            TRY_VERIFY_WITHIN(shownIn(chat).contains(QStringLiteral("a caption")), 5000);
        } else {
            QCOMPARE(snacks.count(), 1);
            QCOMPARE(snacks.first().first().toString(), QStringLiteral("File size exceeds the 5MB limit."));
        }
    }

    void aBlankCaptionSendsImageAttachmentUnderItsSafeName()
    {
        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        const QString path = QDir(testsupport::testDataDir()).filePath(QStringLiteral("holiday photo.png"));
        // QFile::copy does not overwrite, so a copy left from an earlier run would make it fail.
        QFile::remove(path);
        QVERIFY(QFile::copy(pictureOf(100), path));
        QVERIFY(finish(chat.sendMedia(path, QStringLiteral("   "))));
        const QJsonArray rows = stored(QStringLiteral("type=eq.image&sender_email=eq.") + m_ann.email);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value("message").toString(), QStringLiteral("Image attachment"));
        const QString url = rows.first().toObject().value("url").toString();
        // The stored name is a number, an underscore and the file's own name, with the space
        // encoded as %20 in the address.
        QVERIFY2(QRegularExpression(QStringLiteral("/image_messages/image_messages/\\d+_holiday%20photo\\.png$")).match(url).hasMatch(),
                 qPrintable(url));
        // The public address serves the picture.
        QNetworkReply *reply = m_fixture.network.get(QNetworkRequest(QUrl(url)));
        TRY_VERIFY_WITHIN(reply->isFinished(), 5000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->readAll().size(), 100);
        reply->deleteLater();
    }

    void anUnreadablePictureStaysInThePreview()
    {
        ChatScreenState chat(m_ann.client.get());
        waitLoaded(chat);
        ImagePreviewScreenState preview;
        // The preview sends through the chat it is given, so this has to come before send().
        preview.setChat(&chat);
        preview.setPath(QDir(testsupport::testDataDir()).filePath(QStringLiteral("missing-picture.png")));
        QSignalSpy snacks(&SnackBarQueue::messenger(), &SnackBarQueue::shown);
        preview.send(QStringLiteral("kept"));
        TRY_COMPARE_WITHIN(snacks.count(), 1, 5000);
        QVERIFY(snacks.first().first().toString().startsWith(QStringLiteral("Failed to send image: ")));
        // No longer sending, so the user can try again from the preview.
        QVERIFY(!preview.isSending());
    }

    void storageRemovesOnlyTheOwnersObjects()
    {
        QUrl address;
        // Uploads under a fixed name as ann, which makes her the owner of the object.
        QVERIFY(finish([](backend::SupabaseClient *client, QUrl *address) -> QCoro::Task<> {
            *address = co_await client->storage().upload(ChatImageSender::kBucket, QString::fromLatin1("image_messages/1_x.png"),
                                                         QByteArray("png"));
        }(m_ann.client.get(), &address)));
        QStringList removedByBob;
        QVERIFY(finish([](backend::SupabaseClient *client, QStringList *removed) -> QCoro::Task<> {
            *removed = co_await client->storage().remove(ChatImageSender::kBucket, QStringList(QString::fromLatin1("image_messages/1_x.png")));
        }(m_bob.client.get(), &removedByBob)));
        // Removing another's object yields an empty list. Ann's removal below then shows that the
        // object was still there.
        QVERIFY(removedByBob.isEmpty());
        QStringList removedByAnn;
        QVERIFY(finish([](backend::SupabaseClient *client, QStringList *removed) -> QCoro::Task<> {
            *removed = co_await client->storage().remove(ChatImageSender::kBucket, QStringList(QString::fromLatin1("image_messages/1_x.png")));
        }(m_ann.client.get(), &removedByAnn)));
        QCOMPARE(removedByAnn, QStringList { QStringLiteral("image_messages/1_x.png") });
        QNetworkReply *reply = m_fixture.network.get(QNetworkRequest(address));
        TRY_VERIFY_WITHIN(reply->isFinished(), 5000);
        // Any status other than 200 will do: it matters only that the address stops serving the
        // picture.
        QVERIFY(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200);
        reply->deleteLater();
    }
};

QTEST_MAIN(TestSupportChat)
#include "tst_support_chat.moc"

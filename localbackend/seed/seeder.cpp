/*
 * Turns JSON resources built into the executable into accounts, stored posters and table rows,
 * guarded by a flag in the database's meta data. A first run reads the files, paints the posters
 * in memory, creates the demo account, then writes posters, rows and flag in one transaction.
 * Movie and series rows refer to their posters only by URL, so the object names built in
 * posterJobs() and in the insert methods must agree. Every successful run ends in
 * ensureSupportDesk(), which is written to be repeated; a folder already flagged goes straight
 * there.
 */
#include "seed/seeder.h"

#include "access/support_accounts.h"
#include "auth/auth_store.h"
#include "core/crypto.h"
#include "db/table_store.h"
#include "db/value_codec.h"
#include "seed/poster_painter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <thread>
#include <vector>

namespace localbackend {

namespace {

const QString kSeededKey = QStringLiteral("seeded");

// Gives an empty object when the file can't be opened, doesn't parse or holds something other than
// an object at the top; seed() relies on that emptiness to detect missing files.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The lookup result is dereferenced unchecked, so the name must be a table of the schema.
const TableDef &table(const char *name)
{
    return *Schema::instance().table(QLatin1String(name));
}

// Keeps the source's keys that are columns, converted as a REST body would be.
QJsonObject rowFor(const TableDef &def, const QJsonObject &source)
{
    // A key present with a null value still counts as contained and goes through the conversion;
    // only absent keys are left to withColumnDefaults().
    QJsonObject row;
    for (const ColumnDef &c : def.columns)
        if (source.contains(c.name))
            row.insert(c.name, values::fromBody(source.value(c.name), c));
    return withColumnDefaults(def, row);
}

// Fills the placeholders in the seed's messages from the account just created. The text is taken
// by value, so the caller's string stays as it was, and DEMO_LOCAL becomes the part of the email
// before the first @.
QString replaced(QString text, const AuthUser &demo)
{
    const QString local = demo.email.section(u'@', 0, 0);
    return text.replace(QStringLiteral("${DEMO_EMAIL}"), demo.email)
        .replace(QStringLiteral("${DEMO_LOCAL}"), local)
        .replace(QStringLiteral("${DEMO_ID}"), demo.id);
}

} // namespace

// The settings are read once here, so demoEmail() works before seed() has run and on folders
// seeded earlier.
Seeder::Seeder(Database &database, AuthService &auth, StorageService &storage, const QString &mainOrigin,
               const QString &mediaOrigin)
    : m_database(database), m_auth(auth), m_storage(storage), m_mainOrigin(mainOrigin),
      m_mediaOrigin(mediaOrigin), m_settings(readJson(QStringLiteral(":/seed/settings.json")))
{
}

QString Seeder::demoEmail() const
{
    return m_settings.value(QStringLiteral("demo_account")).toObject().value(QStringLiteral("email")).toString();
}

QString Seeder::posterUrl(const QString &objectName) const
{
    return m_mainOrigin + QStringLiteral("/storage/v1/object/public/posters/") + objectName;
}

// Pads the number to two digits: clip 7 gives /clip07.mp4 and clip 12 gives /clip12.mp4.
QString Seeder::clipUrl(int clip) const
{
    return m_mediaOrigin + QStringLiteral("/clip%1.mp4").arg(clip, 2, 10, QLatin1Char('0'));
}

// Lists one poster per movie and series with its jpeg still empty, for paintAll() to fill. The
// names, such as movie-12.jpg, are the ones insertCatalogue() puts in the rows' URLs; change both
// together.
QList<Seeder::PosterJob> Seeder::posterJobs(const QJsonObject &catalogue) const
{
    QHash<qint64, QString> vjNames;
    for (const QJsonValue &vj : catalogue.value(QStringLiteral("vjs")).toArray())
        vjNames.insert(vj[QStringLiteral("id")].toInteger(), vj[QStringLiteral("name")].toString());
    QList<PosterJob> jobs;
    for (const auto &[kind, label] : {std::pair{QStringLiteral("movies"), QStringLiteral("movie")},
                                      std::pair{QStringLiteral("series"), QStringLiteral("series")}}) {
        for (const QJsonValue &title : catalogue.value(kind).toArray()) {
            // An id that isn't in the table gives an empty name, and the caption is then just FILM
            // or SERIES.
            const QString vj = vjNames.value(title[QStringLiteral("vj")].toInteger());
            const QString caption = (label == QStringLiteral("movie") ? QStringLiteral("FILM") : QStringLiteral("SERIES"))
                + (vj.isEmpty() ? QString() : QStringLiteral("  ·  VJ ") + vj);
            jobs.append({QStringLiteral("%1-%2.jpg").arg(label).arg(title[QStringLiteral("id")].toInteger()),
                         title[QStringLiteral("title")].toString(), caption, {}});
        }
    }
    return jobs;
}

// Each worker takes every workers-th job from its own start: with 4 workers and 10 jobs, worker 1
// paints jobs 1, 5 and 9. No two threads touch the same element, so no lock is needed. The list
// must not be resized meanwhile, nor share its data with a copy, because the non-const index would
// then detach it from several threads at once.
void Seeder::paintAll(QList<PosterJob> &jobs) const
{
    // Painting is the slow part of a first start; spread it over the cores.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&jobs, w, workers] {
            // The poster's seed is a hash of its object name, not its title, so two titles spelled
            // alike still get their own designs. The length is doubled because qHashBits counts
            // bytes and a QChar has two; the fixed 7 keeps Qt's per-process hash seed out of it.
            for (int i = w; i < jobs.size(); i += workers)
                jobs[i].jpeg = paintPoster(jobs[i].title, jobs[i].caption, qHashBits(jobs[i].objectName.constData(),
                                                                                      jobs[i].objectName.size() * 2, 7));
        });
    // The threads hold references to jobs, so all must finish before this returns and seed() reads
    // the images.
    for (std::thread &t : threads)
        t.join();
}

// Inserts parents before the rows that carry their ids: series, then seasons, then episodes, and
// each collection before its content. It opens no transaction; seed() calls it inside its own.
void Seeder::insertCatalogue(const QJsonObject &catalogue)
{
    TableStore store(m_database.connection());
    for (const QJsonValue &vj : catalogue.value(QStringLiteral("vjs")).toArray())
        store.insert(table("vjs"), rowFor(table("vjs"), vj.toObject()));
    // Genres are plain strings in the file, so each is wrapped into an object with a name before
    // conversion.
    for (const QJsonValue &genre : catalogue.value(QStringLiteral("genres")).toArray())
        store.insert(table("genres"), rowFor(table("genres"), QJsonObject{{QStringLiteral("name"), genre}}));

    for (const QJsonValue &value : catalogue.value(QStringLiteral("movies")).toArray()) {
        QJsonObject movie = value.toObject();
        movie.insert(QStringLiteral("thumbnail_medium"), posterUrl(QStringLiteral("movie-%1.jpg").arg(movie[QStringLiteral("id")].toInteger())));
        movie.insert(QStringLiteral("video_link"), clipUrl(movie[QStringLiteral("clip")].toInt()));
        store.insert(table("movies"), rowFor(table("movies"), movie));
    }
    for (const QJsonValue &value : catalogue.value(QStringLiteral("series")).toArray()) {
        QJsonObject serie = value.toObject();
        serie.insert(QStringLiteral("thumbnail_medium"), posterUrl(QStringLiteral("series-%1.jpg").arg(serie[QStringLiteral("id")].toInteger())));
        store.insert(table("series"), rowFor(table("series"), serie));
        for (const QJsonValue &seasonValue : serie.value(QStringLiteral("seasons")).toArray()) {
            // The copy keeps the nested episodes, which are read from it below, and gains the
            // parent's id, which the file expresses only by nesting.
            QJsonObject season = seasonValue.toObject();
            season.insert(QStringLiteral("serie_id"), serie.value(QStringLiteral("id")));
            store.insert(table("seasons"), rowFor(table("seasons"), season));
            for (const QJsonValue &episodeValue : season.value(QStringLiteral("episodes")).toArray()) {
                QJsonObject episode = episodeValue.toObject();
                episode.insert(QStringLiteral("season_id"), season.value(QStringLiteral("id")));
                // The season's number is repeated on each episode row, so changing it later means
                // changing both tables.
                episode.insert(QStringLiteral("season_number"), season.value(QStringLiteral("season_number")));
                episode.insert(QStringLiteral("video_link"), clipUrl(episode[QStringLiteral("clip")].toInt()));
                store.insert(table("episodes"), rowFor(table("episodes"), episode));
            }
        }
    }
    for (const QJsonValue &value : catalogue.value(QStringLiteral("collections")).toArray()) {
        const QJsonObject collection = value.toObject();
        store.insert(table("collections"), rowFor(table("collections"), collection));
        // Numbers the content by its place in the list, from 1 and afresh for each collection:
        // three ids get 1, 2 and 3.
        int order = 0;
        for (const QJsonValue &contentId : collection.value(QStringLiteral("content")).toArray())
            store.insert(table("collections_content"),
                         rowFor(table("collections_content"),
                                QJsonObject{{QStringLiteral("collection_id"), collection.value(QStringLiteral("id"))},
                                            {QStringLiteral("content_id"), contentId},
                                            {QStringLiteral("order"), ++order}}));
    }
}

// Needs the demo account to exist already, since its id and email are written into the messages.
// Like insertCatalogue(), it runs inside the caller's transaction.
void Seeder::insertCommunity(const QJsonObject &community, const AuthUser &demo)
{
    TableStore store(m_database.connection());
    for (const QJsonValue &value : community.value(QStringLiteral("notifications")).toArray()) {
        QJsonObject notification = value.toObject();
        // The file names a poster without its ending, so movie-3 becomes the URL of movie-3.jpg.
        // Without a name, the row keeps whatever URL the file gives.
        const QString poster = notification.value(QStringLiteral("image_poster")).toString();
        if (!poster.isEmpty())
            notification.insert(QStringLiteral("image_url"), posterUrl(poster + QStringLiteral(".jpg")));
        store.insert(table("notifications"), rowFor(table("notifications"), notification));
    }
    for (const QJsonValue &value : community.value(QStringLiteral("channelmessages")).toArray()) {
        QJsonObject post = value.toObject();
        const QString poster = post.value(QStringLiteral("poster")).toString();
        if (!poster.isEmpty())
            post.insert(QStringLiteral("url"), posterUrl(poster + QStringLiteral(".jpg")));
        store.insert(table("channelmessages"), rowFor(table("channelmessages"), post));
    }
    for (const QJsonValue &value : community.value(QStringLiteral("messages")).toArray()) {
        QJsonObject message = value.toObject();
        // Replaces in every top-level string, whatever its key; strings inside nested objects or
        // arrays are left alone.
        for (auto it = message.begin(); it != message.end(); ++it)
            if (it.value().isString())
                it.value() = replaced(it.value().toString(), demo);
        store.insert(table("messages"), rowFor(table("messages"), message));
    }
}

// For each address in the settings, finds or creates the account, then links the messages sent
// from it. Repeating it is harmless: existing desks are reused and rows with a sender are passed
// over. A failed creation stops the loop and returns false, while addresses handled before it stay
// done.
bool Seeder::ensureSupportDesk(QString *error)
{
    AuthStore accounts(m_database.connection());
    TableStore store(m_database.connection());
    const TableDef &messages = table("messages");
    for (const QJsonValue &value : m_settings.value(QStringLiteral("support_desk")).toArray()) {
        const QString email = value.toString();
        std::optional<AuthUser> desk = accounts.userByEmail(email);
        if (!desk) {
            AuthUser created;
            // The random password is neither kept nor returned here. The role in the last argument
            // marks the account as support.
            if (!m_auth.createAccount(email, randomToken(24), QJsonObject{{QStringLiteral("name"), QStringLiteral("Support")}},
                                      &created, error, QJsonObject{{QStringLiteral("role"), QStringLiteral("support")}}))
                return false;
            desk = created;
        } else if (!access::isSupportMetadata(desk->appMetadata)) {
            // Someone took the address before the desk existed: never promote them.
            qWarning("localbackend: %s is a user account, not the support desk", qPrintable(email));
            continue;
        }
        Transaction transaction(m_database.connection());
        // Only rows with a null sender_id are claimed, so a message already tied to an account
        // never changes hands.
        for (const QJsonObject &row : store.readAll(messages))
            if (row.value(QStringLiteral("sender_email")).toString() == email
                && row.value(QStringLiteral("sender_id")).isNull())
                store.update(messages, row.value(messages.primaryKey),
                             QJsonObject{{QStringLiteral("sender_id"), desk->id}});
        transaction.commit();
    }
    return true;
}

// The error pointer must be valid, as failures write through it. False means seeding stopped
// before its end.
bool Seeder::seed(QString *error)
{
    // Any non-empty value counts as seeded, whatever its text.
    if (!m_database.meta(kSeededKey).isEmpty())
        return ensureSupportDesk(error);
    const QJsonObject catalogue = readJson(QStringLiteral(":/seed/catalogue.json"));
    const QJsonObject community = readJson(QStringLiteral(":/seed/community.json"));
    // Checked before anything is painted or written, so missing files leave the folder untouched.
    if (catalogue.isEmpty() || community.isEmpty() || m_settings.isEmpty()) {
        *error = QStringLiteral("the seed files are missing from the executable");
        return false;
    }

    // Painting comes before the transaction opens, so the slow work doesn't hold it open.
    QList<PosterJob> jobs = posterJobs(catalogue);
    paintAll(jobs);

    const QJsonObject account = m_settings.value(QStringLiteral("demo_account")).toObject();
    AuthUser demo;
    if (!m_auth.createAccount(account.value(QStringLiteral("email")).toString(),
                              account.value(QStringLiteral("password")).toString(),
                              QJsonObject{{QStringLiteral("name"), account.value(QStringLiteral("name"))},
                                          {QStringLiteral("email"), account.value(QStringLiteral("email"))}},
                              &demo, error))
        return false;

    // Commit is reached only after every poster has been stored and all rows inserted; a failed
    // poster returns before it.
    Transaction transaction(m_database.connection());
    ObjectStore objects = m_storage.objects();
    for (const PosterJob &job : std::as_const(jobs)) {
        StoredObject object;
        object.bucket = QStringLiteral("posters");
        object.name = job.objectName;
        object.contentType = QStringLiteral("image/jpeg");
        object.cacheControl = QStringLiteral("max-age=86400");
        if (!objects.put(object, job.jpeg)) {
            *error = QStringLiteral("cannot store the poster %1").arg(job.objectName);
            return false;
        }
    }
    insertCatalogue(catalogue);
    insertCommunity(community, demo);
    // Set inside the same transaction as the rows, so the flag is committed together with the data
    // it vouches for.
    m_database.setMeta(kSeededKey, QStringLiteral("demo"));
    transaction.commit();
    // Opens transactions of its own, so it has to wait until the one above is committed.
    return ensureSupportDesk(error);
}

} // namespace localbackend

/*
 * Builds what a catalogue controller test needs: a local back end, a client and gateway over a
 * network that can hold answers, and a key-value store in a file. start() comes first; if it
 * returns false, the gateway and the store do not exist. After that resetStore() moves to a new
 * file, while reopenStore() keeps the current one.
 */
#include "catalogue_controller_fixture.h"

#include "test_folders.h"
#include "waits.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace controllertest {

bool waitFor(const std::function<bool()> &condition, int limitMs)
{
    return testsupport::waitUntil(condition, limitMs);
}

bool CatalogueFixture::start()
{
    Registry::install(&m_registry);
    if (!m_server.start())
        return false;
    const QString session = QDir(testsupport::testDataDir()).filePath(QStringLiteral("session.json"));
    m_client = std::make_unique<backend::SupabaseClient>(m_server.baseUrl(), m_server.anonKey(), &m_network,
                                                         session);
    m_edge = std::make_unique<EdgeProvider>(m_client.get());
    resetStore();
    return true;
}

void CatalogueFixture::resetStore()
{
    m_store.reset();
    // The number only rises, so kv-1.sqlite is followed by kv-2.sqlite and no two stores of a
    // fixture share a file.
    m_storePath = QDir(testsupport::testDataDir()).filePath(QStringLiteral("kv-%1.sqlite").arg(++m_storeNumber));
    reopenStore();
}

void CatalogueFixture::reopenStore()
{
    // Closes the old store first; assigning directly would open the file a second time while it
    // was still in use.
    m_store.reset();
    m_store = std::make_unique<KeyValueStore>(m_storePath);
    if (!m_store->open())
        qFatal("cannot open %s", qPrintable(m_storePath));
}

int CatalogueFixture::restRequests(const QString &table) const
{
    return m_server.requestCount(QStringLiteral("/rest/v1/") + table);
}

bool CatalogueFixture::addTitles(const QString &table, const QString &genre, int count, int vj)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Ids run on from 10000 across calls, so repeated calls do not collide.
        const int id = m_nextId++;
        // Row 75 is dated 00:01:15, so later rows are newer. Keep count at 3600 or less, as the
        // minutes have to stay below 60.
        rows.append(QJsonObject { { "id", id },
                                  { "title", QStringLiteral("Added %1").arg(id) },
                                  { "genre", QJsonArray { genre } },
                                  { "vj", vj },
                                  { "published", true },
                                  { "created_at", QStringLiteral("2020-01-01T00:%1:%2+00:00")
                                                          .arg(i / 60, 2, 10, QLatin1Char('0'))
                                                          .arg(i % 60, 2, 10, QLatin1Char('0')) } });
    }
    int status = 0;
    m_server.serviceRequest("POST", QStringLiteral("/rest/v1/") + table, QJsonDocument(rows), &status);
    // Only 201 counts as success, for all rows together.
    return status == 201;
}

} // namespace controllertest

/*
 * Connects an EdgeProvider to a local back end and gives tests a second, direct way to its tables.
 * CatalogueBackend::start() has to succeed before the gateway is used, because the Gateway is
 * created from the running server's address and key. rows(), insert(), update() and remove()
 * bypass that gateway through serviceRequest() and report an unexpected status by a warning, the
 * return value or both. The free functions reduce rows to lists that are easy to compare, and
 * StdoutCapture sends standard output to a temporary file until text() or its destructor puts it
 * back.
 */
#include "catalogue_fixture.h"

#include "test_folders.h"

#include "platform/registry.h"

#include <QDir>
#include <QJsonDocument>
#include <QUuid>

#include <cstdio>
#include <unistd.h>

namespace cataloguetest {

namespace {

QString freshSessionFile()
{
    // The new UUID gives each client a session file of its own, so gateways do not share one.
    return QDir(testsupport::testDataDir())
            .filePath(QStringLiteral("sessions/%1.json").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

} // namespace

// The client is given a pointer to m_network and the provider one to the client. Members are built
// in declaration order and destroyed in reverse, so each outlives the one that points to it.
Gateway::Gateway(const QUrl &url, const QString &anonKey)
    : m_client(std::make_unique<backend::SupabaseClient>(url, anonKey, &m_network, freshSessionFile())),
      m_provider(std::make_unique<EdgeProvider>(m_client.get()))
{
}

Gateway::~Gateway() = default;

void Gateway::registerGlobally()
{
    backend::SupabaseClient *client = m_client.get();
    // The registry gets a second provider, apart from the one provider() returns; both work
    // through the same client.
    m_registry.put<EdgeProvider>([client] { return std::make_unique<EdgeProvider>(client); });
    Registry::install(&m_registry);
}

bool CatalogueBackend::start()
{
    if (!m_server.start())
        return false;
    m_gateway = std::make_unique<Gateway>(m_server.baseUrl(), m_server.anonKey());
    return true;
}

QVariantList CatalogueBackend::rows(const QString &pathAndQuery) const
{
    int status = 0;
    const QJsonDocument answer =
            m_server.serviceRequest("GET", QStringLiteral("/rest/v1/") + pathAndQuery, {}, &status);
    if (status != 200)
        qWarning("service read of %s answered %d", qPrintable(pathAndQuery), status);
    // An error body that is a JSON object converts to an empty list, so apart from the warning a
    // failed read looks like no rows.
    return answer.toVariant().toList();
}

QVariantList CatalogueBackend::insert(const QString &table, const QVariantList &rows) const
{
    int status = 0;
    const QJsonDocument answer = m_server.serviceRequest("POST", QStringLiteral("/rest/v1/") + table,
                                                         QJsonDocument::fromVariant(rows), &status);
    if (status != 201)
        qWarning("service insert into %s answered %d", qPrintable(table), status);
    return status == 201 ? answer.toVariant().toList() : QVariantList();
}

bool CatalogueBackend::update(const QString &tableAndFilters, const QVariantMap &values) const
{
    int status = 0;
    const QJsonDocument answer = m_server.serviceRequest("PATCH", QStringLiteral("/rest/v1/") + tableAndFilters,
                                                         QJsonDocument::fromVariant(values), &status);
    if (status != 200)
        qWarning("service update of %s answered %d: %s", qPrintable(tableAndFilters), status, answer.toJson().constData());
    // Judged by the status alone: true does not tell how many rows the filters matched.
    return status == 200;
}

bool CatalogueBackend::remove(const QString &tableAndFilters) const
{
    int status = 0;
    m_server.serviceRequest("DELETE", QStringLiteral("/rest/v1/") + tableAndFilters, {}, &status);
    return status == 200 || status == 204;
}

QVariantList dataOf(const EdgeResponse &response)
{
    return response.body.value(QStringLiteral("data")).toList();
}

QStringList titlesOf(const QVariantList &items)
{
    QStringList titles;
    for (const QVariant &item : items)
        titles.append(item.toMap().value(QStringLiteral("title")).toString());
    return titles;
}

// Ids are compared as text, so the number 7 and the string "7" agree. A row without an id adds an
// empty string and keeps the list's length.
QStringList idsOf(const QVariantList &items)
{
    QStringList ids;
    for (const QVariant &item : items)
        ids.append(item.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

StdoutCapture::StdoutCapture()
{
    // Text still buffered from before the capture has to leave now, or it would end up in the
    // file.
    std::fflush(stdout);
    if (!m_file.open())
        return;
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(m_file.handle(), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    restore();
}

void StdoutCapture::restore()
{
    // text() restores and the destructor calls this again; -1 also marks a capture whose file did
    // not open.
    if (m_saved < 0)
        return;
    // Flushed while the descriptor still points to the file, so the last captured text is not sent
    // to the real output.
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    m_saved = -1;
}

QString StdoutCapture::text()
{
    restore();
    // The duplicated descriptor shares the file's position, which stands at the end after the
    // writes.
    m_file.seek(0);
    return QString::fromUtf8(m_file.readAll());
}

} // namespace cataloguetest

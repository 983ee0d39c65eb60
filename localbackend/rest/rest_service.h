/*
 * Declares a request handler that borrows a database, a change feed and a gateway by reference, so
 * all three must outlive it. handle() is the one public entry besides the constructor. The private
 * methods for reading, writing and procedure calls take the caller's claims as a parameter, so the
 * object itself holds no per-request state.
 */
#pragma once

#include "db/change_feed.h"
#include "db/database.h"
#include "http/gateway.h"
#include "http/http_exchange.h"
#include "rest/preferences.h"
#include "rest/rest_error.h"

namespace localbackend {

struct TableDef;

// The table interface under /rest/v1, as PostgREST answers it.
class RestService {
public:
    RestService(Database &database, ChangeFeed &feed, const Gateway &gateway)
        : m_database(database), m_feed(feed), m_gateway(gateway) {}

    void handle(HttpExchange &exchange, const QString &subPath);

private:
    bool authorize(HttpExchange &exchange, Claims *claims) const;
    void read(HttpExchange &exchange, const TableDef &table, const Claims &claims,
              const Preferences &prefs);
    void write(HttpExchange &exchange, const TableDef &table, const Claims &claims,
               const Preferences &prefs);
    void rpc(HttpExchange &exchange, const QString &name, const Claims &claims);
    static void sendError(HttpExchange &exchange, const RestError &error);

    Database &m_database;
    ChangeFeed &m_feed;
    const Gateway &m_gateway;
};

} // namespace localbackend

/*
 * Answers the table and function requests of the REST interface. A request is first authorized,
 * then sent by its path to a function call or a table, and for a table by its method to a read or
 * a write. Both table paths compile the query string into a plan and run it through an engine
 * under one RequestBudget. Writes and function calls run in a transaction that is committed only
 * after the last step that may refuse the request. Failures travel as thrown RestError values to
 * the one catch in handle.
 */
#include "rest/rest_service.h"

#include "access/access_rules.h"
#include "db/table_store.h"
#include "rest/read_engine.h"
#include "rest/read_plan.h"
#include "rest/request_limits.h"
#include "rest/rpc_functions.h"
#include "rest/write_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace localbackend {

namespace {

// Shared base for JSON responses; code that needs more headers appends them to a copy.
const HeaderList kJsonHeaders{{"Content-Type", "application/json; charset=utf-8"}};

QByteArray contentRange(qint64 first, qint64 count, std::optional<qint64> total)
{
    const QByteArray totalText = total ? QByteArray::number(*total) : QByteArray("*");
    if (count == 0)
        return "*/" + totalText;
    return QByteArray::number(first) + '-' + QByteArray::number(first + count - 1) + '/' + totalText;
}

// Serves both ways of missing a single object: no row at all, and more than one.
RestError singularError(qint64 rows)
{
    RestError e;
    e.httpStatus = 406;
    e.code = QStringLiteral("PGRST116");
    e.message = QStringLiteral("Cannot coerce the result to a single JSON object");
    e.details = QStringLiteral("The result contains %1 rows").arg(rows);
    return e;
}

// Returns Undefined for a blank body if the caller allows one, so callers can tell "no body" from
// an empty object. Other failures throw with RestError's default status of 400.
QJsonValue parseBody(const QByteArray &body, bool allowEmpty)
{
    if (body.trimmed().isEmpty()) {
        if (allowEmpty)
            return QJsonValue::Undefined;
        RestError e;
        e.code = QStringLiteral("PGRST102");
        e.message = QStringLiteral("Empty or invalid json");
        throw e;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        RestError e;
        e.code = QStringLiteral("PGRST102");
        e.message = QStringLiteral("Empty or invalid json");
        throw e;
    }
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    // 64 levels are accepted and 65 refused, before the value reaches an engine or a function.
    if (limits::jsonDepth(value) > limits::kMaxJsonDepth) {
        RestError e;
        e.code = QStringLiteral("PGRST102");
        e.message = QStringLiteral("Empty or invalid json");
        e.details = QStringLiteral("JSON nested deeper than %1 levels").arg(limits::kMaxJsonDepth);
        throw e;
    }
    return value;
}

} // namespace

// Adds the plain Bearer challenge to each 401. Token errors are answered in authorize instead,
// because their challenge also carries a description.
void RestService::sendError(HttpExchange &exchange, const RestError &error)
{
    HeaderList headers = kJsonHeaders;
    if (error.httpStatus == 401)
        headers.push_back({"WWW-Authenticate", "Bearer"});
    exchange.respond(error.httpStatus, headers, HttpExchange::jsonBytes(error.toJson()));
}

// Decides whose claims the request runs under. The API key is checked first, even if a bearer
// token is present. The caller returns silently on false, so each path that returns false must
// already have sent the response; claims is written only on success.
bool RestService::authorize(HttpExchange &exchange, Claims *claims) const
{
    Claims keyClaims;
    if (!m_gateway.checkApiKey(exchange, &keyClaims))
        return false;
    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    switch (bearer.status) {
    // Without a bearer token the key itself supplies the role; with a valid one the token's claims
    // replace the key's entirely.
    case Gateway::Bearer::Status::Absent:
        *claims = keyClaims;
        return true;
    case Gateway::Bearer::Status::Valid:
        *claims = bearer.claims;
        return true;
    case Gateway::Bearer::Status::Expired: {
        RestError e;
        e.httpStatus = 401;
        e.code = QStringLiteral("PGRST303");
        e.message = QStringLiteral("JWT expired");
        HeaderList headers = kJsonHeaders;
        headers.push_back({"WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"JWT expired\""});
        exchange.respond(401, headers, HttpExchange::jsonBytes(e.toJson()));
        return false;
    }
    case Gateway::Bearer::Status::Invalid: {
        RestError e;
        e.httpStatus = 401;
        e.code = QStringLiteral("PGRST301");
        e.message = bearer.reason;
        HeaderList headers = kJsonHeaders;
        headers.push_back({"WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\""
                                                + bearer.reason.toUtf8() + "\""});
        exchange.respond(401, headers, HttpExchange::jsonBytes(e.toJson()));
        return false;
    }
    }
    return false;
}

// Runs authorization outside the try block, since it answers its own failures. Everything after it
// may throw RestError, provided that no response has been sent yet, because the catch sends one.
void RestService::handle(HttpExchange &exchange, const QString &subPath)
{
    Claims claims;
    if (!authorize(exchange, &claims))
        return;
    try {
        // Either header is checked whatever the method is; a missing or empty one means the public
        // schema.
        for (const char *header : {"accept-profile", "content-profile"}) {
            const QByteArray profile = exchange.header(header);
            if (!profile.isEmpty() && profile != "public") {
                RestError e;
                e.httpStatus = 406;
                e.code = QStringLiteral("PGRST106");
                e.message = QStringLiteral("The schema must be one of the following: public");
                throw e;
            }
        }
        // Tested before the table lookup, so such a path is not taken for a table name. The prefix
        // has four characters: "rpc/add" calls "add".
        if (subPath.startsWith(QStringLiteral("rpc/"))) {
            rpc(exchange, subPath.mid(4), claims);
            return;
        }
        const TableDef *table = Schema::instance().table(subPath);
        if (!table) {
            RestError e;
            e.httpStatus = 404;
            e.code = QStringLiteral("PGRST205");
            e.message = QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(subPath);
            throw e;
        }
        const Preferences prefs = Preferences::from(exchange);
        if (prefs.unsupportedAccept) {
            RestError e;
            e.httpStatus = 406;
            e.code = QStringLiteral("PGRST107");
            e.message = QStringLiteral("None of these media types are available: %1")
                            .arg(QString::fromUtf8(exchange.header("accept")));
            throw e;
        }
        const QByteArray &method = exchange.method();
        if (method == "GET" || method == "HEAD")
            read(exchange, *table, claims, prefs);
        else if (method == "POST" || method == "PATCH" || method == "DELETE")
            write(exchange, *table, claims, prefs);
        else {
            RestError e;
            e.httpStatus = 405;
            e.code = QStringLiteral("PGRST117");
            e.message = QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(method));
            throw e;
        }
    } catch (const RestError &error) {
        sendError(exchange, error);
    }
}

// Creates the budget before planning, so planning time counts against the role's time-out as well.
void RestService::read(HttpExchange &exchange, const TableDef &table, const Claims &claims,
                       const Preferences &prefs)
{
    RequestBudget budget(claims.role);
    const ReadNode plan = planRead(table, exchange.query());
    if (!access::hasPrivilege(claims, table, Command::Select))
        throw RestError::permissionDenied(table.name, claims.role == Claims::Role::Anon);

    // The window is the intersection of the Range header and limit/offset.
    if (prefs.rangeFirst && prefs.rangeLast && *prefs.rangeFirst > *prefs.rangeLast) {
        RestError e;
        e.code = QStringLiteral("PGRST103");
        e.message = QStringLiteral("Requested range not satisfiable");
        e.details = QStringLiteral("The lower boundary must be lower than or equal to the upper boundary in the Range header.");
        throw e;
    }
    qint64 first = plan.offset.value_or(0);
    std::optional<qint64> last;
    // last is the inclusive end of the window: offset 20 with limit 10 gives 29. Limit 0 gives
    // first - 1, which becomes an empty window below. The comparison subtracts instead of adding,
    // so a huge limit cannot overflow.
    if (plan.limit)
        last = *plan.limit > std::numeric_limits<qint64>::max() - first ? std::numeric_limits<qint64>::max()
                                                                        : first + *plan.limit - 1;
    // Range positions count from the start of the result, not from the offset. Offset 5 with limit
    // 10 covers 5 to 14; a Range of 8-11 narrows that to first 8 and last 11, so 4 rows.
    if (prefs.rangeFirst) {
        first = std::max(first, *prefs.rangeFirst);
        if (prefs.rangeLast)
            last = last ? std::min(*last, *prefs.rangeLast) : *prefs.rangeLast;
    }
    std::optional<qint64> limit;
    // Windows that do not overlap give a negative length, which is raised to 0: offset 20 with
    // Range 0-9 gives -10.
    if (last)
        limit = std::max<qint64>(0, *last - first + 1);

    TableStore store(m_database.connection());
    ReadEngine engine(store, claims, budget);
    const ReadEngine::Page page = engine.run(plan, first, limit);
    const std::optional<qint64> total = prefs.countExact ? std::optional<qint64>(page.total) : std::nullopt;

    // Can be judged only when an exact count was asked for. An offset equal to the total passes
    // and gives an empty page. The response is sent here and not thrown, because sendError could
    // not add the Content-Range header.
    if (total && first > *total) {
        RestError e;
        e.httpStatus = 416;
        e.code = QStringLiteral("PGRST103");
        e.message = QStringLiteral("Requested range not satisfiable");
        e.details = QStringLiteral("An offset of %1 was requested, but there are only %2 rows.").arg(first).arg(*total);
        HeaderList headers = kJsonHeaders;
        headers.push_back({"Content-Range", "*/" + QByteArray::number(*total)});
        exchange.respond(416, headers, HttpExchange::jsonBytes(e.toJson()));
        return;
    }
    // Counts the rows of the page, not the total, so the window has its effect before this test.
    if (prefs.singular && page.rows.size() != 1)
        throw singularError(page.rows.size());

    HeaderList headers;
    headers.push_back({"Content-Range", contentRange(first, page.rows.size(), total)});
    int status = 200;
    // A page of 10 rows out of 42 is partial content. Without an exact count the status stays 200,
    // as it does for a single object.
    if (total && page.rows.size() < *total)
        status = 206;
    if (prefs.singular) {
        headers.push_back({"Content-Type", "application/vnd.pgrst.object+json; charset=utf-8"});
        exchange.respond(200, headers, HttpExchange::jsonBytes(page.rows.first()));
        return;
    }
    headers.push_back({"Content-Type", "application/json; charset=utf-8"});
    exchange.respond(status, headers, HttpExchange::jsonBytes(page.rows));
}

// Parses the query and the body before the transaction opens, so bad syntax is refused without
// touching the tables. A throw between opening and commit leaves the transaction uncommitted, and
// it rolls back.
void RestService::write(HttpExchange &exchange, const TableDef &table, const Claims &claims,
                        const Preferences &prefs)
{
    RequestBudget budget(claims.role);
    const QByteArray &method = exchange.method();
    WriteParams writeParams;
    const ReadNode plan = planRead(table, exchange.query(), &writeParams);
    // Only DELETE may come without a body.
    const QJsonValue body = parseBody(exchange.body(), method == "DELETE");

    TableStore store(m_database.connection());
    Transaction transaction(m_database.connection());
    WriteEngine engine(store, claims, budget);
    QList<QJsonObject> rows;
    if (method == "POST") {
        WriteEngine::InsertOptions options;
        options.columns = writeParams.columns;
        options.onConflict = writeParams.onConflict;
        options.resolution = prefs.resolution;
        options.missingDefault = prefs.missingDefault;
        rows = engine.insert(table, body, options);
    } else if (method == "PATCH") {
        rows = engine.update(table, plan, body);
    } else {
        rows = engine.remove(table, plan);
    }

    // A request for a single object implies that the row is sent back, whatever the return
    // preference says.
    const bool representation = prefs.returning == Preferences::Return::Representation || prefs.singular;
    QJsonArray shaped;
    if (representation) {
        // Rows about to be sent back must be visible to the caller. Deleted rows are left out of
        // this test. It runs before the commit, so a refusal also undoes the insert or update.
        if (method != "DELETE")
            for (const QJsonObject &row : rows)
                if (!access::canSee(claims, table, row))
                    throw RestError::rowLevelSecurity(table.name, claims.role == Claims::Role::Anon);
        // Shaped while the transaction is still open, so an error here undoes the write too. It
        // draws on the same budget as the write engine.
        shaped = ReadEngine(store, claims, budget).shape(plan, rows);
    }
    if (prefs.singular && rows.size() != 1)
        throw singularError(rows.size()); // the transaction rolls back

    // Publishing comes after the commit, so that listeners are not told of changes that were
    // rolled back.
    transaction.commit();
    m_feed.publish(engine.changes());

    HeaderList headers;
    if (prefs.countExact)
        headers.push_back({"Content-Range", "*/" + QByteArray::number(rows.size())});
    const int successStatus = method == "POST" ? 201 : 200;
    // Location names the first inserted row only, even if several were inserted. A key of 7 in a
    // column "id" of table "notes" gives "/notes?id=eq.7".
    if (prefs.returning == Preferences::Return::HeadersOnly && method == "POST" && !rows.isEmpty()) {
        const QJsonValue key = rows.first().value(table.primaryKey);
        const QString keyText = key.isString() ? key.toString() : QString::number(key.toInteger());
        headers.push_back({"Location", QStringLiteral("/%1?%2=eq.%3").arg(table.name, table.primaryKey, keyText).toUtf8()});
        exchange.respond(201, headers, {});
        return;
    }
    // With no body to send, an insert still answers 201, while update and delete answer 204.
    if (!representation) {
        exchange.respond(method == "POST" ? 201 : 204, headers, {});
        return;
    }
    if (prefs.singular) {
        headers.push_back({"Content-Type", "application/vnd.pgrst.object+json; charset=utf-8"});
        exchange.respond(successStatus, headers, HttpExchange::jsonBytes(shaped.first()));
        return;
    }
    headers.push_back({"Content-Type", "application/json; charset=utf-8"});
    exchange.respond(successStatus, headers, HttpExchange::jsonBytes(shaped));
}

// Runs a named function in its own transaction; an error thrown by the call skips the commit.
void RestService::rpc(HttpExchange &exchange, const QString &name, const Claims &claims)
{
    // Split from the other verbs so that reads get the read-only transaction error, not the
    // unsupported verb one.
    if (exchange.method() == "GET" || exchange.method() == "HEAD") {
        RestError e;
        e.httpStatus = 405;
        e.code = QStringLiteral("25006");
        e.message = QStringLiteral("cannot execute UPDATE in a read-only transaction");
        throw e;
    }
    if (exchange.method() != "POST") {
        RestError e;
        e.httpStatus = 405;
        e.code = QStringLiteral("PGRST101");
        e.message = QStringLiteral("Only GET and POST verbs are allowed for RPC");
        throw e;
    }
    const QJsonValue body = parseBody(exchange.body(), true);
    TableStore store(m_database.connection());
    Transaction transaction(m_database.connection());
    // A blank body is passed on as an empty object, so a function without arguments can be called
    // with no body.
    const QJsonValue result = RpcFunctions(store).call(name, body.isUndefined() ? QJsonValue(QJsonObject()) : body, claims);
    transaction.commit();
    // Undefined means that there is nothing to return. A JSON null is a different value and takes
    // the 200 branch.
    if (result.isUndefined())
        exchange.respond(204, {}, {});
    else
        exchange.respondJson(200, result);
}

} // namespace localbackend

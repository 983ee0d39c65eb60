/*
 * Decides by role, table and row whether a command may go ahead. hasPrivilege looks only at the
 * table, the command and the columns, while the row checks look at what the row holds. Both let
 * the service role through before any other test, and the row checks refuse a table that none of
 * their branches names. The message rules also ask the shared SupportAccounts set.
 */
#include "access/access_rules.h"

#include "access/support_accounts.h"

#include <QSet>

namespace localbackend::access {

namespace {

// A missing column, a null and a value that is not a string all come back as empty text, so
// callers must guard comparisons in which the other side can be empty.
QString text(const QJsonObject &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

bool isCatalogue(const QString &table)
{
    static const QSet<QString> names{
        QStringLiteral("movies"), QStringLiteral("series"), QStringLiteral("seasons"),
        QStringLiteral("episodes"), QStringLiteral("vjs"), QStringLiteral("genres"),
        QStringLiteral("collections"), QStringLiteral("collections_content")};
    return names.contains(table);
}

bool hasViewCounter(const QString &table)
{
    return table == QStringLiteral("movies") || table == QStringLiteral("series")
        || table == QStringLiteral("episodes");
}

bool isHomeCacheRow(const QJsonObject &row)
{
    // toInteger gives 0 for an id that is not a JSON number, so an id sent as the text "1" does
    // not match.
    return row.value(QStringLiteral("id")).toInteger() == 1
        && text(row, "key") == QStringLiteral("home");
}

} // namespace

bool inConversation(const QJsonObject &message, const QString &email)
{
    // An empty address would equal a missing sender_email or receiver_email and so admit the row.
    if (email.isEmpty())
        return false;
    const QString local = email.contains(u'@') ? email.left(email.indexOf(u'@')) : email;
    const QString sender = text(message, "sender_email");
    if (sender == email || text(message, "receiver_email") == email)
        return true;
    // The support side is an account the service key marked, not an
    // address that happens to contain a word.
    if (!SupportAccounts::instance().contains(text(message, "sender_id")))
        return false;
    const QString body = text(message, "message");
    return body.contains(QStringLiteral("[To: %1]").arg(local)) || body.contains(u'@' + email)
        || body.contains(u'@' + local);
}

bool hasPrivilege(const Claims &claims, const TableDef &table, Command command,
                  const QStringList &columns)
{
    if (claims.isService())
        return true;
    if (!isCatalogue(table.name))
        return true; // policies decide
    switch (command) {
    case Command::Select:
        return true;
    case Command::Update:
        if (!hasViewCounter(table.name))
            return false;
        // One other column refuses the whole update: views alone passes, views with title does
        // not.
        for (const QString &c : columns)
            if (c != QStringLiteral("views"))
                return false;
        return true;
    case Command::Insert:
    case Command::Delete:
        return false;
    }
    // Reached only by a value outside the enum, since each case above returns.
    return false;
}

bool canSee(const Claims &claims, const TableDef &table, const QJsonObject &row)
{
    if (claims.isService() || isCatalogue(table.name) || table.name == QStringLiteral("collections_cache"))
        return true;
    if (!claims.isSignedIn())
        return false;
    if (table.name == QStringLiteral("profiles"))
        return text(row, "id") == claims.userId;
    if (table.name == QStringLiteral("messages"))
        return inConversation(row, claims.email);
    // Every row of these two tables is open to signed-in users; any table not named in this
    // function is hidden.
    return table.name == QStringLiteral("channelmessages")
        || table.name == QStringLiteral("notifications");
}

bool canInsert(const Claims &claims, const TableDef &table, const QJsonObject &row)
{
    if (claims.isService())
        return true;
    if (table.name == QStringLiteral("collections_cache"))
        return isHomeCacheRow(row);
    if (table.name == QStringLiteral("messages")) {
        // Both the id and the address must match the claims, so a row cannot carry one user's id
        // and another's address.
        if (!claims.isSignedIn() || text(row, "sender_id") != claims.userId
            || text(row, "sender_email") != claims.email)
            return false;
        // Only the support desk writes rows addressed to someone else.
        const QString receiver = text(row, "receiver_email");
        return receiver.isEmpty() || receiver == claims.email
            || SupportAccounts::instance().contains(claims.userId);
    }
    return false;
}

bool canUpdate(const Claims &claims, const TableDef &table, const QJsonObject &row)
{
    if (claims.isService())
        return true;
    // The columns are not looked at here; hasPrivilege is what limits the change to views.
    if (hasViewCounter(table.name))
        return true;
    if (table.name == QStringLiteral("collections_cache"))
        return isHomeCacheRow(row);
    return false;
}

// Holds the given row to the rule of canUpdate, so a collections_cache row whose id is not 1 or
// whose key is not home is refused.
bool canKeepUpdate(const Claims &claims, const TableDef &table, const QJsonObject &row)
{
    return canUpdate(claims, table, row);
}

bool canDelete(const Claims &claims, const TableDef &table, const QJsonObject &row)
{
    if (claims.isService())
        return true;
    // Without the sign-in test, an empty userId would equal a missing sender_id.
    if (table.name == QStringLiteral("messages"))
        return claims.isSignedIn() && text(row, "sender_id") == claims.userId;
    return false;
}

} // namespace localbackend::access

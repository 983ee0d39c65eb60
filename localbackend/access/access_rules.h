#pragma once

#include "core/claims.h"
#include "db/schema.h"

#include <QJsonObject>
#include <QStringList>

namespace localbackend {

enum class Command { Select, Insert, Update, Delete };

// Table privileges and row-level policies, as a hosted project would grant
// and define them. The service role bypasses both.
//
// - The catalogue is readable by everyone; anonymous and signed-in users may
//   update only the "views" of films, series and episodes.
// - The home cache row (id 1, key "home") may be written by everyone.
// - `profiles`: a user reads their own row.
// - `messages`: a user reads their conversation (own rows, rows addressed to
//   them, and rows from support desk accounts that mark them), inserts rows
//   only as themselves (addressed to someone else only from a support desk
//   account) and deletes only rows they sent.
// - `channelmessages`, `notifications`: readable by signed-in users.
namespace access {

// GRANT level: false means "permission denied for table".
bool hasPrivilege(const Claims &claims, const TableDef &table, Command command,
                  const QStringList &columns = {});

// Policy level: rows a policy does not admit are skipped (select, update,
// delete) or rejected (insert and update checks).
bool canSee(const Claims &claims, const TableDef &table, const QJsonObject &row);
bool canInsert(const Claims &claims, const TableDef &table, const QJsonObject &row);
bool canUpdate(const Claims &claims, const TableDef &table, const QJsonObject &row);
bool canKeepUpdate(const Claims &claims, const TableDef &table, const QJsonObject &row);
bool canDelete(const Claims &claims, const TableDef &table, const QJsonObject &row);

// The conversation test of the support chat.
bool inConversation(const QJsonObject &message, const QString &email);

} // namespace access
} // namespace localbackend

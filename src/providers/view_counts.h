#pragma once

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

namespace backend {
class SupabaseClient;
}

// View counts that the client itself raises (series and episodes): read, then
// written back plus one in a second request, so two viewers counting at the
// same moment may both write the same value. Films are counted by the back
// end's own procedure instead.
namespace catalogue {

// The row's "views"; 0 when it is empty. Fails when there is no such row.
QCoro::Task<qint64> readViews(backend::SupabaseClient *client, QString table, QVariant id);

QCoro::Task<> writeViews(backend::SupabaseClient *client, QString table, QVariant id, qint64 views);

// Adds one to the row's "views"; returns the new count.
QCoro::Task<qint64> raiseViews(backend::SupabaseClient *client, QString table, QVariant id);

} // namespace catalogue

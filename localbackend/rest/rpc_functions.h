#pragma once

#include "core/claims.h"
#include "db/table_store.h"

#include <QJsonValue>

namespace localbackend {

// The remote procedures of the schema. Each runs with its owner's rights,
// as a SECURITY DEFINER function would.
class RpcFunctions {
public:
    explicit RpcFunctions(TableStore &store) : m_store(store) {}

    // Throws RestError (PGRST202 for unknown names or arguments). Returns
    // Undefined for a void function.
    QJsonValue call(const QString &name, const QJsonValue &arguments, const Claims &claims);

private:
    QJsonValue incrementViews(const QJsonObject &arguments);
    TableStore &m_store;
};

} // namespace localbackend

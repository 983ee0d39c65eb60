#pragma once

#include "db/schema.h"

#include <QJsonObject>
#include <QObject>

namespace localbackend {

struct RowChange {
    const TableDef *table = nullptr;
    enum class Type { Insert, Update, Delete } type = Type::Insert;
    QJsonObject record;       // the row after the change (insert, update)
    QJsonObject oldRecord;    // the full row before it (update, delete)
    qint64 commitMicros = 0;
};

// Announces committed changes of the tables in the realtime publication.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void publish(const QList<RowChange> &changes);

signals:
    void committed(const localbackend::RowChange &change);
};

} // namespace localbackend

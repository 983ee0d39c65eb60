#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace localbackend {

// One Phoenix channel frame. vsn 1.0.0 sends JSON objects, vsn 2.0.0 arrays
// [join_ref, ref, topic, event, payload].
struct PhoenixMessage {
    enum class Version { V1, V2 };

    QString topic;
    QString event;
    QJsonObject payload;
    QJsonValue ref = QJsonValue::Null;
    QJsonValue joinRef = QJsonValue::Null;

    static bool decode(const QString &text, Version version, PhoenixMessage *out);
    QString encode(Version version) const;
};

} // namespace localbackend

/*
 * Translates between channel frames as text and PhoenixMessage, in either protocol version. decode
 * and encode must agree on the field order of V2 and the key names of V1.
 */
#include "realtime/phoenix_message.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace localbackend {

bool PhoenixMessage::decode(const QString &text, Version version, PhoenixMessage *out)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Filled in locally and copied out at the end, so a rejected frame leaves the caller's message
    // untouched. Text that is not JSON gives a null document, which fails the type check of either
    // branch.
    PhoenixMessage m;
    if (version == Version::V2) {
        const QJsonArray a = doc.array();
        if (!doc.isArray() || a.size() != 5 || !a[2].isString() || !a[3].isString())
            return false;
        // Both refs stay raw JSON values, so a number or a string can be echoed back with its type
        // unchanged.
        m.joinRef = a[0];
        m.ref = a[1];
        m.topic = a[2].toString();
        m.event = a[3].toString();
        // A payload that is not an object becomes an empty one instead of rejecting the frame.
        m.payload = a[4].toObject();
    } else {
        const QJsonObject o = doc.object();
        if (!doc.isObject() || !o.value(QStringLiteral("topic")).isString()
            || !o.value(QStringLiteral("event")).isString())
            return false;
        m.topic = o.value(QStringLiteral("topic")).toString();
        m.event = o.value(QStringLiteral("event")).toString();
        m.payload = o.value(QStringLiteral("payload")).toObject();
        m.ref = o.value(QStringLiteral("ref"));
        m.joinRef = o.value(QStringLiteral("join_ref"));
        // Absent keys read as undefined; they are turned into null because encode tests isNull to
        // leave out join_ref.
        if (m.ref.isUndefined())
            m.ref = QJsonValue::Null;
        if (m.joinRef.isUndefined())
            m.joinRef = QJsonValue::Null;
    }
    *out = m;
    return true;
}

QString PhoenixMessage::encode(Version version) const
{
    if (version == Version::V2)
        return QString::fromUtf8(
            QJsonDocument(QJsonArray{joinRef, ref, topic, event, payload}).toJson(QJsonDocument::Compact));
    QJsonObject o{{QStringLiteral("topic"), topic},
                  {QStringLiteral("event"), event},
                  {QStringLiteral("payload"), payload},
                  {QStringLiteral("ref"), ref}};
    if (!joinRef.isNull())
        o.insert(QStringLiteral("join_ref"), joinRef);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace localbackend

/*
 * Converts single JSON values to text and back by way of an array.
 */
#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JsonText {

QByteArray write(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

std::optional<QJsonValue> read(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    // The size check rejects text that parses only thanks to the added brackets: "1,2" becomes
    // [1,2], two values.
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

} // namespace JsonText

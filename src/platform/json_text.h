#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// The compact JSON text of any value, scalars included, and back.
// QJsonDocument reads and writes only arrays and objects, so a value travels
// inside a one-element array whose brackets are added or cut off here.
namespace JsonText {

QByteArray write(const QJsonValue &value);
// None when the text is not exactly one JSON value.
std::optional<QJsonValue> read(const QByteArray &text);

} // namespace JsonText

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace localbackend {

using QueryPairs = QList<QPair<QString, QString>>;

// Splits an encoded query at '&' and '=', turns '+' into a space and
// percent-decodes each part as UTF-8, in the order given.
QueryPairs decodeQuery(const QByteArray &encodedQuery);

} // namespace localbackend

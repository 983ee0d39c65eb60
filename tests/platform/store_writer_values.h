#pragma once

// The values the store writer writes, known to the writer and to the suites
// that check what survived it.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace storewriter {

inline const QString kKey = QStringLiteral("kill_probe");

// About valueBytes of text (a little more for some numbers, so that successive
// values end on different pages) that only write number seq produces.
inline QString payload(qint64 seq, int valueBytes)
{
    const QString unit = QString::number(seq) + u';';
    const int bytes = valueBytes + int(seq % 4) * (valueBytes / 8);
    return unit.repeated(bytes / unit.size() + 1);
}

inline QVariantMap keyValueFor(qint64 seq, int valueBytes)
{
    return { { QStringLiteral("seq"), seq },
        { QStringLiteral("payload"), payload(seq, valueBytes) } };
}

inline QStringList stringListFor(qint64 seq, int valueBytes)
{
    return { QString::number(seq), payload(seq, valueBytes) };
}

} // namespace storewriter

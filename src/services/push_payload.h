#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// What a clicked push notification asks for, read from its additional data
// and the id of the action button pressed. Ids are taken only when they are
// digits or a UUID; anything else makes the click do nothing.
struct PushClick
{
    enum class Kind { None, Open, Watch, Download, Watchlist };

    Kind kind = Kind::None;
    QString id;
    QString type; // "movie", "series" or whatever the payload said; empty when none

    // The payload's "type", "movie_id", "series_id" and, when those name no
    // title, its "meta_data" (a JSON object or its text).
    static PushClick fromPayload(const QVariantMap &data, const QString &actionId);

    bool operator==(const PushClick &) const = default;
};

// The text of an id value (a whole number or a text); empty for anything else.
QString pushIdText(const QVariant &value);

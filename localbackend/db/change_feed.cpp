/*
 * Emits one signal per change, in list order, skipping changes without a table or outside
 * realtime.
 */
#include "db/change_feed.h"

namespace localbackend {

void ChangeFeed::publish(const QList<RowChange> &changes)
{
    for (const RowChange &change : changes)
        if (change.table && change.table->realtime)
            emit committed(change);
}

} // namespace localbackend

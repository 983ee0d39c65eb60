/*
 * Moves stored addresses to the current origins at start-up of a kept data folder. The origins
 * last used are read from the database's meta values, compared with the new ones, and replaced in
 * each table of the schema when either differs. Rows and meta values change in one transaction.
 */
#include "app/origin_rewriter.h"

#include "db/schema.h"
#include "db/table_store.h"

namespace localbackend {

namespace {

const QString kMainKey = QStringLiteral("main_origin");
const QString kMediaKey = QStringLiteral("media_origin");

} // namespace

void rewriteOrigins(Database &database, const QString &mainOrigin, const QString &mediaOrigin)
{
    const QString oldMain = database.meta(kMainKey);
    const QString oldMedia = database.meta(kMediaKey);
    Transaction transaction(database.connection());
    if ((!oldMain.isEmpty() && oldMain != mainOrigin) || (!oldMedia.isEmpty() && oldMedia != mediaOrigin)) {
        TableStore store(database.connection());
        // Placeholders first, so that swapped ports cannot clash.
        const QString mainMark = QStringLiteral("\x01main-origin\x01");
        const QString mediaMark = QStringLiteral("\x01media-origin\x01");
        for (const TableDef &table : Schema::instance().tables()) {
            // The slash ends the match at the port, so an old origin on port 5432 does not also
            // match text holding port 54321.
            if (!oldMain.isEmpty())
                store.replaceText(table, oldMain + u'/', mainMark);
            if (!oldMedia.isEmpty())
                store.replaceText(table, oldMedia + u'/', mediaMark);
            store.replaceText(table, mainMark, mainOrigin + u'/');
            store.replaceText(table, mediaMark, mediaOrigin + u'/');
        }
    }
    // Saved even when nothing was rewritten, so a first run records the origins for the next
    // comparison.
    database.setMeta(kMainKey, mainOrigin);
    database.setMeta(kMediaKey, mediaOrigin);
    transaction.commit();
}

} // namespace localbackend

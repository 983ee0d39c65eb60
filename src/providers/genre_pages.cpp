/*
 * Pages titles by genre, filtering windows of rows in memory and cutting the page from all matches
 * so far.
 */
#include "genre_pages.h"

#include "content_records.h"

namespace catalogue {

QCoro::Task<QVariantList> genrePage(WindowReader read, QString genre, int limit, int page,
                                    int windowSize)
{
    if (limit < 1 || page < 1 || windowSize < 1)
        co_return QVariantList();
    // Matches needed up to the end of the page: page 2 of 20 needs 40.
    const qsizetype wanted = qsizetype(page) * limit;
    QVariantList matching;
    for (int start = 0;; start += windowSize) {
        const QVariantList rows = co_await read(start, start + windowSize - 1);
        for (const QVariant &row : rows) {
            if (ContentRecords::hasGenre(row.toMap(), genre))
                matching.append(row);
        }
        // A window shorter than requested means the rows have run out.
        if (matching.size() >= wanted || rows.size() < windowSize)
            break;
    }
    co_return ContentRecords::pageOf(matching, page, limit);
}

} // namespace catalogue

#pragma once

#include <QString>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>

// Genres are matched here rather than by the back end, whose "genre" lists
// hold plain names and JSON texts alike.
namespace catalogue {

// Rows from..to (counted from 0, both included) of a title query.
using WindowReader = std::function<QCoro::Task<QVariantList>(int from, int to)>;

// Page `page` of `limit` titles whose genre names hold `genre`, in the
// reader's order. Windows of `windowSize` rows are read one after another from
// the first row until the page is complete or the rows run out, so a page
// never repeats a title of an earlier one and a window without the genre does
// not end the list. Titles whose "genre" is not a list are passed over.
QCoro::Task<QVariantList> genrePage(WindowReader read, QString genre, int limit, int page,
                                    int windowSize);

} // namespace catalogue

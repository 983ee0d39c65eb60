// The local back end's table interface: a query string as a request sends
// it (select=, filters, or=/and= trees, order=, columns=, ...), planned
// against the films table, and each value read by the grammar it belongs
// to. Syntax the server rejects is a RestError; anything else is a fault.
#include "fuzz_input.h"
#include "db/schema.h"
#include "rest/filter_syntax.h"
#include "rest/query_string.h"
#include "rest/read_plan.h"
#include "rest/rest_error.h"
#include "rest/select_syntax.h"

using namespace localbackend;

namespace {

template <typename Parse> void refusedOrRead(Parse parse)
{
    try {
        parse();
    } catch (const RestError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QueryPairs pairs = decodeQuery(fuzzing::bytes(data, size));
    const TableDef &movies = *Schema::instance().table(QStringLiteral("movies"));
    refusedOrRead([&] {
        WriteParams write;
        (void)planRead(movies, pairs, &write);
    });
    for (const auto &pair : pairs) {
        const QString &key = pair.first;
        const QString &value = pair.second;
        refusedOrRead([&] { (void)parseSelect(value); });
        refusedOrRead([&] { (void)parseFilterValue(value); });
        refusedOrRead([&] { (void)parseLogicTree(key != QLatin1String("or"), key.startsWith(u'n'), value); });
        refusedOrRead([&] { (void)parseOrder(value); });
        refusedOrRead([&] { (void)parseColumnList(value); });
        refusedOrRead([&] { (void)splitPath(key); });
        refusedOrRead([&] { (void)planSingleFilter(movies, key, value); });
    }
    return 0;
}

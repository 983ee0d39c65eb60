// Writes numbered values into a store as fast as it can until it is killed,
// printing each number once its write has returned.
// usage: platform_store_writer key-value|preferences FILE FIRST_SEQ VALUE_BYTES

#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "store_writer_values.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

template <typename Store, typename Write>
int writeUntilKilled(const QString &file, qint64 firstSeq, Write write)
{
    Store store(file);
    if (!store.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }
    for (qint64 seq = firstSeq;; ++seq) {
        if (!write(store, seq)) {
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
            return 1;
        }
        // One short line is one write to the pipe: the reader sees it whole.
        std::printf("%lld\n", static_cast<long long>(seq));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(
            stderr, "usage: %s key-value|preferences FILE FIRST_SEQ VALUE_BYTES\n", argv[0]);
        return 2;
    }
    const QString kind = args.at(1);
    const QString file = args.at(2);
    const qint64 firstSeq = args.at(3).toLongLong();
    const int valueBytes = args.at(4).toInt();

    if (kind == u"key-value")
        return writeUntilKilled<KeyValueStore>(
            file, firstSeq, [&](KeyValueStore &store, qint64 seq) {
                return store.write(storewriter::kKey, storewriter::keyValueFor(seq, valueBytes));
            });
    if (kind == u"preferences")
        return writeUntilKilled<PreferenceStore>(
            file, firstSeq, [&](PreferenceStore &store, qint64 seq) {
                return store.setStringList(
                    storewriter::kKey, storewriter::stringListFor(seq, valueBytes));
            });
    std::fprintf(stderr, "unknown store kind %s\n", qPrintable(kind));
    return 2;
}

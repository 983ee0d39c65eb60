#include "held_gateway.h"

#include "test_folders.h"

#include <QDir>
#include <QUuid>

namespace hometest {

HeldGateway::HeldGateway(const QUrl &url, const QString &anonKey)
    : m_client(std::make_unique<backend::SupabaseClient>(
              url, anonKey, &m_network,
              QDir(testsupport::testDataDir())
                      .filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".json"))))
    , m_provider(std::make_unique<EdgeProvider>(m_client.get()))
{
}

std::unique_ptr<KeyValueStore> freshStore(const QString &name)
{
    // A new file each time: nothing of an earlier store (its journal
    // included) is left to read.
    static int made = 0;
    const QString file =
            QDir(testsupport::testDataDir()).filePath(QStringLiteral("%1-%2.sqlite").arg(name).arg(++made));
    auto store = std::make_unique<KeyValueStore>(file);
    if (!store->open())
        qFatal("cannot open %s", qPrintable(file));
    return store;
}

} // namespace hometest

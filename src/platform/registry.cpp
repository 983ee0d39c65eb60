/*
 * Owns controllers by type and tag and runs their hooks. The instance map and the registration
 * order must change together, since clear() empties the map by walking the order.
 */
#include "registry.h"

#include <QtGlobal>

#include <algorithm>

namespace {

Registry *g_installed = nullptr;

} // namespace

Registry &Registry::global()
{
    if (!g_installed)
        qFatal("Registry::global(): no registry installed; the composition root installs one");
    return *g_installed;
}

void Registry::install(Registry *registry)
{
    g_installed = registry;
}

Registry::~Registry()
{
    clear();
    // The pointer is dropped after clear(), so close hooks can still reach global().
    if (g_installed == this)
        g_installed = nullptr;
}

void Registry::store(const Key &key, std::unique_ptr<Controller> instance)
{
    Controller *raw = instance.get();
    m_entries.emplace(key, std::move(instance));
    m_order.push_back(key);
    // The entry is already stored, so a lookup from onInit() finds it.
    raw->onInit();
    raw->onReady();
}

bool Registry::removeKey(const Key &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    std::unique_ptr<Controller> instance = std::move(it->second);
    m_entries.erase(it);
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                                 [&](const Key &k) { return !(k < key) && !(key < k); }),
                  m_order.end());
    // The slot is already free here; the instance is deleted on return.
    instance->onClose();
    return true;
}

void Registry::clear()
{
    while (!m_order.empty())
        removeKey(m_order.back());
}

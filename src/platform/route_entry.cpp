/*
 * Holds one route's data and runs its disposers on dispose(), at the latest on destruction.
 */
#include "route_entry.h"

RouteEntry::RouteEntry(Spec spec, QObject *parent)
    : QObject(parent)
    , m_spec(std::move(spec))
{
}

RouteEntry::~RouteEntry()
{
    dispose();
}

QString RouteEntry::parameter(const QString &key) const
{
    return m_spec.parameters.value(key).toString();
}

void RouteEntry::addDisposer(std::function<void()> disposer)
{
    m_disposers.push_back(std::move(disposer));
}

void RouteEntry::dispose()
{
    // Newest first, and only once.
    auto disposers = std::move(m_disposers);
    // Emptied before the calls, so a disposer that calls dispose() again runs nothing twice.
    m_disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it)
        (*it)();
}

#pragma once

#include "controller.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include <QString>

class NotRegisteredError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One instance per (type, tag) for the life of the registry. Registering
// constructs the instance only when the slot is free, stores it and runs its
// init and ready hooks before returning; a second registration of the same
// slot leaves the first instance in place and constructs nothing.
//
// The composition root (AppServices) owns the process's registry and
// installs it; code that QML creates, and QML's singletons, reach it through
// global(). A registry that is destroyed while installed uninstalls itself.
class Registry
{
public:
    Registry() = default;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // The installed registry; fatal when none is.
    static Registry &global();
    // nullptr uninstalls.
    static void install(Registry *registry);

    template<typename T, typename Factory>
    T *put(Factory &&factory, const QString &tag = {})
    {
        const Key key { std::type_index(typeid(T)), tag };
        if (auto it = m_entries.find(key); it != m_entries.end())
            return static_cast<T *>(it->second.get());
        std::unique_ptr<T> instance = factory();
        T *raw = instance.get();
        store(key, std::move(instance));
        return raw;
    }

    template<typename T>
    T *put(const QString &tag = {})
    {
        return put<T>([] { return std::make_unique<T>(); }, tag);
    }

    // Throws NotRegisteredError when nothing is registered for the slot.
    template<typename T>
    T *find(const QString &tag = {}) const
    {
        if (T *found = tryFind<T>(tag))
            return found;
        throw NotRegisteredError(std::string("not registered: ") + typeid(T).name()
                                 + (tag.isEmpty() ? "" : " tag " + tag.toStdString()));
    }

    template<typename T>
    T *tryFind(const QString &tag = {}) const
    {
        auto it = m_entries.find(Key { std::type_index(typeid(T)), tag });
        return it == m_entries.end() ? nullptr : static_cast<T *>(it->second.get());
    }

    template<typename T>
    bool isRegistered(const QString &tag = {}) const
    {
        return tryFind<T>(tag) != nullptr;
    }

    // Runs the instance's close hook and deletes it; false when absent.
    template<typename T>
    bool remove(const QString &tag = {})
    {
        return removeKey(Key { std::type_index(typeid(T)), tag });
    }

    // Closes and deletes every instance, newest first.
    void clear();

    ~Registry();

private:
    struct Key
    {
        std::type_index type;
        QString tag;
        bool operator<(const Key &other) const
        {
            return type != other.type ? type < other.type : tag < other.tag;
        }
    };

    void store(const Key &key, std::unique_ptr<Controller> instance);
    bool removeKey(const Key &key);

    std::map<Key, std::unique_ptr<Controller>> m_entries;
    std::vector<Key> m_order; // registration order, for closing newest first
};

// Asks one of the composition root's shared objects for its instance() with
// nothing installed, or after the installed one has gone; the process is
// expected to end there with a message naming the type.
// usage: platform_instance_probe TYPE [gone]

#include "platform/app_lifecycle.h"
#include "platform/dialog_service.h"
#include "platform/keep_awake.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/permissions.h"
#include "platform/push_client.h"
#include "platform/system_browser.h"
#include "services/app_settings.h"
#include "services/update_service.h"
#include "theme/theme_manager.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// With `gone`, one is made, installed and destroyed first.
template <typename T> void ask(bool gone)
{
    if (gone) {
        KeyValueStore store(QStringLiteral("unopened.sqlite"));
        DialogService dialogs;
        std::unique_ptr<T> installed;
        if constexpr (std::is_same_v<T, ThemeManager>)
            installed = std::make_unique<T>(store);
        else if constexpr (std::is_same_v<T, Navigator>)
            installed = std::make_unique<T>(dialogs);
        else
            installed = std::make_unique<T>();
        T::setInstance(installed.get());
    }
    T::instance();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::map<std::string, std::function<void(bool)>> probes {
        { "AppLifecycle", ask<AppLifecycle> },   { "AppSettings", ask<AppSettings> },
        { "DialogService", ask<DialogService> }, { "KeepAwake", ask<KeepAwake> },
        { "Navigator", ask<Navigator> },         { "Permissions", ask<Permissions> },
        { "PushClient", ask<PushClient> },       { "SystemBrowser", ask<SystemBrowser> },
        { "ThemeManager", ask<ThemeManager> },   { "UpdateService", ask<UpdateService> },
    };
    const auto probe = argc > 1 ? probes.find(argv[1]) : probes.end();
    if (probe == probes.end()) {
        std::fprintf(stderr, "usage: platform_instance_probe TYPE [gone]\n");
        return 2;
    }
    probe->second(argc > 2 && qstrcmp(argv[2], "gone") == 0);
    std::printf("answered\n");
    return 0;
}

/*
 * Keeps the chosen theme mode, stores it as text and works out from it whether the interface is
 * dark. Changes of mode pass through setMode, which signals the mode and the resulting darkness
 * separately. An event filter on the application runs the same path when the system palette
 * changes.
 */
#include "theme_manager.h"

#include "platform/key_value_store.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

ThemeManager *ThemeManagerSingleton::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership of the object and delete it, though C++
    // code still uses it.
    QJSEngine::setObjectOwnership(&ThemeManager::instance(), QJSEngine::CppOwnership);
    return &ThemeManager::instance();
}

ThemeManager::ThemeManager(KeyValueStore &store)
    : m_store(store)
{
    const QVariant stored = m_store.read(QString::fromLatin1(kStoreKey));
    m_mode = stored.isValid() ? themeModeFromString(stored.toString()) : getSystemThemeMode();
    m_dark = isDark();
    // Through QCoreApplication: qApp here is a cast to QGuiApplication,
    // which a process without a GUI (a tool, a test) does not have.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

AppTheme::Kind ThemeManager::getSystemThemeMode()
{
    if (QGuiApplication::topLevelWindows().isEmpty())
        return AppTheme::dark;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so a window colour of #202020, at 32, counts as dark.
    return window.lightness() < 128 ? AppTheme::dark : AppTheme::light;
}

AppTheme::Kind ThemeManager::themeModeFromString(const QString &stored)
{
    if (stored == QLatin1String("ThemeMode.dark"))
        return AppTheme::dark;
    if (stored == QLatin1String("ThemeMode.light"))
        return AppTheme::light;
    return getSystemThemeMode();
}

bool ThemeManager::isDark() const
{
    return m_mode == AppTheme::system ? getSystemThemeMode() == AppTheme::dark : m_mode == AppTheme::dark;
}

void ThemeManager::setTheme(AppTheme::Kind theme)
{
    // Indexed by the enum's value, so the texts must stay in the order of AppTheme::Kind.
    static const char *stored[] = { "ThemeMode.light", "ThemeMode.dark", "ThemeMode.system" };
    m_store.write(QString::fromLatin1(kStoreKey), QString::fromLatin1(stored[theme]));
    setMode(theme);
}

void ThemeManager::setMode(AppTheme::Kind mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        Q_EMIT themeModeChanged();
    }
    // Worked out even when the mode is unchanged, which is what eventFilter relies on. Going from
    // system to dark on a dark system changes the mode but emits no darkChanged.
    const bool dark = isDark();
    if (dark != m_dark) {
        m_dark = dark;
        Q_EMIT darkChanged();
    }
}

bool ThemeManager::eventFilter(QObject *watched, QEvent *event)
{
    // The platform's brightness only matters while following the system.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange
        && m_mode == AppTheme::system)
        setMode(AppTheme::system);
    return QObject::eventFilter(watched, event);
}

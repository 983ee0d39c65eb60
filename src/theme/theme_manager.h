#pragma once

#include "platform/installed_instance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QQmlEngine>

class KeyValueStore;

// The user's choice, in the order the settings list them, and the mode in
// force (never system once the platform has been asked).
namespace AppTheme {
Q_NAMESPACE
QML_ELEMENT
enum Kind { light, dark, system };
Q_ENUM_NS(Kind)
}

// Holds the theme mode in force and keeps the user's choice under "themes".
// `dark` is what the views draw: the mode itself, or for System the
// platform's brightness while the application runs.
class ThemeManager : public QObject, public InstalledInstance<ThemeManager>
{
    Q_OBJECT
    Q_PROPERTY(AppTheme::Kind themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    // The mode in force is dark; QML cannot name the lower-case enum values.
    Q_PROPERTY(bool darkMode READ isDarkMode NOTIFY themeModeChanged)
public:
    static constexpr const char *kStoreKey = "themes";

    // Reads the stored choice and keeps later ones in `store`. The root makes
    // the application's once its stores are open; a test may make one to see
    // what a restart would find.
    explicit ThemeManager(KeyValueStore &store);

    AppTheme::Kind themeMode() const { return m_mode; }
    bool isDarkMode() const { return m_mode == AppTheme::dark; }
    bool isDark() const;

    Q_INVOKABLE void setTheme(AppTheme::Kind theme);

    // Light or dark from the platform once the window exists; dark before.
    static AppTheme::Kind getSystemThemeMode();
    static AppTheme::Kind themeModeFromString(const QString &stored);

Q_SIGNALS:
    void themeModeChanged();
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(AppTheme::Kind mode);

    KeyValueStore &m_store;
    AppTheme::Kind m_mode;
    bool m_dark;
};

// QML reads the process's manager (Qt 6.4 would build its own otherwise).
struct ThemeManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(ThemeManager)
    QML_NAMED_ELEMENT(ThemeManager)
    QML_SINGLETON
public:
    static ThemeManager *create(QQmlEngine *, QJSEngine *);
};

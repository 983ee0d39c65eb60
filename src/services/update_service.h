#pragma once

#include "platform/installed_instance.h"
#include "update_checker.h"

#include <QObject>
#include <QTimer>

#include <memory>

// The process's update checks: one checker, whose background check runs
// every 300 s, and a full check every six hours. Nothing runs while the
// environment file turns the checks off.
class UpdateService : public QObject, public InstalledInstance<UpdateService>
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kFullCheckPeriod { 21600 };

    UpdateService();

    // Creates the checker and starts the timers; no check runs at once. Does
    // nothing when checks are off or when already initialised.
    void initialize();
    // A full check now (the application's resume), initialising first when needed.
    QCoro::Task<> checkForUpdates();
    // Stops the timers and the checker; a later check initialises anew.
    void dispose();

    bool isInitialized() const { return m_initialized; }
    UpdateChecker *checker() const { return m_checker.get(); }

Q_SIGNALS:
    // A new checker (at the first initialisation and after each dispose),
    // for whoever follows its requests.
    void checkerCreated(UpdateChecker *checker);

private:
    std::unique_ptr<UpdateChecker> m_checker;
    QTimer m_updateTimer;
    bool m_initialized = false;
};

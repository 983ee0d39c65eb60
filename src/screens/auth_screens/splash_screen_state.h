#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// Chooses the first real screen: after a network probe, the sign-in screen
// when there is no stored session, else the shell after a 2 s wait.
class SplashScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int kShellDelayMs = 2000;
    static constexpr int kProbeTimeoutMs = 10000;

    explicit SplashScreenState(QObject *parent = nullptr);

    Q_INVOKABLE void start();

    QCoro::Task<> performStartupChecks();
    // Asks for the network connections and fetches the probe page; nothing
    // either answers changes what follows.
    QCoro::Task<> checkConnection();
};

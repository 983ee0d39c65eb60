#pragma once

#include <QCoro/QCoroTask>

#include <QString>

// Starts a task that nobody awaits (a Q_INVOKABLE's work, a timer's refresh)
// and reports what it throws instead of losing it: the failure is logged
// under `what`. The task runs on the calling thread's event loop.
void startDetached(QCoro::Task<> task, const QString &what);

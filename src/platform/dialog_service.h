#pragma once

#include "dialog_request.h"
#include "installed_instance.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The stack of dialogs shown over the root navigator. A second dialog opened
// while one is shown stacks above it; closing always takes the top-most.
class DialogService : public QObject, public InstalledInstance<DialogService>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("use Feedback.dialogs")
    Q_PROPERTY(QList<DialogRequest *> dialogs READ dialogs NOTIFY dialogsChanged)
public:
    DialogRequest *show(DialogRequest::Spec spec);
    QList<DialogRequest *> dialogs() const { return m_dialogs; }
    int count() const { return m_dialogs.size(); }
    DialogRequest *top() const { return m_dialogs.isEmpty() ? nullptr : m_dialogs.last(); }
    // Closes the top-most dialog as dismissed; false when none is shown.
    bool dismissTop();
    void clear();

Q_SIGNALS:
    void dialogsChanged();
    void opened(DialogRequest *request);

private:
    QList<DialogRequest *> m_dialogs;
};

// Hands a dialog's answer on once the request itself has gone (see untilClosed).
class DialogAnswerRelay : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void answered(const QVariant &result);
};

// Resumes once the dialog has closed, with its result (invalid when dismissed).
QCoro::Task<QVariant> untilClosed(DialogRequest *request);

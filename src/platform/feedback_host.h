/*
 * Exposes two snack-bar queues and the dialog service to QML through constant pointer properties;
 * the host stores none of them and looks each up on every read.
 */
#pragma once

#include "dialog_service.h"
#include "snack_bar_queue.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// What the root overlay draws: the two snack-bar queues and the dialogs.
class FeedbackHost : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Feedback)
    QML_SINGLETON
    Q_PROPERTY(SnackBarQueue *messenger READ messenger CONSTANT)
    Q_PROPERTY(SnackBarQueue *titled READ titled CONSTANT)
    Q_PROPERTY(DialogService *dialogs READ dialogs CONSTANT)
public:
    static FeedbackHost *create(QQmlEngine *, QJSEngine *);

    SnackBarQueue *messenger() const { return &SnackBarQueue::messenger(); }
    SnackBarQueue *titled() const { return &SnackBarQueue::titled(); }
    DialogService *dialogs() const { return &DialogService::instance(); }

private:
    // Private, so the QML engine cannot default-construct a host and has to go through create().
    FeedbackHost() = default;
};

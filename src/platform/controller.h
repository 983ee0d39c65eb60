#pragma once

#include <QObject>

// A long-lived object kept by the Registry. The registry runs onInit right
// after storing it, then onReady; onClose runs when it is removed or when the
// registry is torn down at the end of the process.
class Controller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void onInit() { }
    virtual void onReady() { }
    virtual void onClose() { }
};

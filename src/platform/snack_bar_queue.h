#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One snack bar as asked for; the host draws it from these fields.
struct SnackBar
{
    QString message;
    QString title; // titled snack bars only
    QColor background;
    QColor foreground;
    int durationMs = 1500;
    bool floating = true;
    double elevation = 6;

    QVariantMap toMap() const;
};

// Shows snack bars one at a time, each for its own duration, in the order they
// were asked for. The application has two: the messenger's (shared and plain
// snack bars) and the titled one, which the back action closes first.
class SnackBarQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("use Feedback.messenger or Feedback.titled")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ currentMap NOTIFY currentChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingChanged)
public:
    static SnackBarQueue &messenger();
    static SnackBarQueue &titled();

    explicit SnackBarQueue(QObject *parent = nullptr);

    void show(const SnackBar &snackBar);
    // Closes the shown snack bar early; false when none is shown.
    Q_INVOKABLE bool dismissCurrent();
    void clear();

    bool showing() const { return m_showing; }
    SnackBar current() const { return m_current; }
    QVariantMap currentMap() const;
    QList<SnackBar> pending() const { return m_pending; }
    int pendingCount() const { return m_pending.size(); }

Q_SIGNALS:
    void currentChanged();
    void pendingChanged();
    void shown(const QString &message);

private:
    void showNext();

    QList<SnackBar> m_pending;
    SnackBar m_current;
    bool m_showing = false;
    QTimer m_timer;
};

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The account screen: the signed-in user's display name, which the user may
// change, and the address they sign in with, shown as it is. Saving writes
// the name into the user's metadata at the back end's auth service.
class AccountScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initialName READ initialName CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
public:
    explicit AccountScreenState(QObject *parent = nullptr);

    // The metadata's "name", else its "username", else the e-mail address.
    QString initialName() const { return m_initialName; }
    QString email() const { return m_email; }
    bool isSaving() const { return m_saving; }
    QString nameError() const { return m_nameError; }

    // The avatar's letters: "?" for an empty name, the first letters of the
    // first two words upper-cased, else the first character upper-cased.
    Q_INVOKABLE static QString initials(const QString &name);
    Q_INVOKABLE static bool isWide(qreal windowWidth) { return windowWidth > 600; }

    // Validates the name and sends it; nothing while a save runs.
    Q_INVOKABLE void save(const QString &name);
    QCoro::Task<> updateProfile(QString name);

Q_SIGNALS:
    void isSavingChanged();
    void nameErrorChanged();
    void saved();

private:
    void setSaving(bool saving);
    void setNameError(const QString &error);

    QString m_initialName;
    QString m_email;
    bool m_saving = false;
    QString m_nameError;
};

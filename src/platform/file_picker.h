#pragma once

#include "installed_instance.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <functional>


// Asks the user for a file through the desktop's open-file dialog, which the
// root overlay's FilePickerHost shows. One question at a time: a new one
// answers a pending one as cancelled. Tests set a script that answers in the
// dialog's place.
class FilePicker : public QObject, public InstalledInstance<FilePicker>
{
    Q_OBJECT
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY askingChanged)
public:
    // The path chosen; empty when the user cancelled.
    using Answer = std::function<void(const QString &path)>;
    using Script = std::function<QString()>;

    // One image file: jpg, jpeg, png, bmp, webp, gif, tif, tiff or apng.
    static const QStringList kImageFilters;

    void pickImage(Answer answer);

    bool asking() const { return static_cast<bool>(m_pending); }
    QStringList nameFilters() const { return m_filters; }

    // The dialog's answer.
    Q_INVOKABLE void choose(const QUrl &file);
    Q_INVOKABLE void cancel();

    // Answers every later question with the script's path, without a dialog.
    void setScript(Script script) { m_script = std::move(script); }

Q_SIGNALS:
    void askingChanged();

private:
    void finish(const QString &path);

    Answer m_pending;
    QStringList m_filters;
    Script m_script;
};

struct FilePickerSingleton
{
    Q_GADGET
    QML_FOREIGN(FilePicker)
    QML_NAMED_ELEMENT(FilePicker)
    QML_SINGLETON
public:
    static FilePicker *create(QQmlEngine *, QJSEngine *);
};

/*
 * Turns a request for an image into state a dialog can watch, and the dialog's outcome into one
 * call of the stored callback.
 */
#include "file_picker.h"

#include <QQmlEngine>
#include <QTimer>

const QStringList FilePicker::kImageFilters {
    QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)")
};

void FilePicker::pickImage(Answer answer)
{
    if (m_pending)
        finish({});
    if (m_script) {
        // Answered after the caller has returned, as a dialog would be.
        QTimer::singleShot(0, this, [answer = std::move(answer), path = m_script()] { answer(path); });
        return;
    }
    m_filters = kImageFilters;
    m_pending = std::move(answer);
    Q_EMIT askingChanged();
}

void FilePicker::choose(const QUrl &file)
{
    // A URL that is not a local file gives an empty path, the same answer as a cancel.
    finish(file.isLocalFile() ? file.toLocalFile() : QString());
}

void FilePicker::cancel()
{
    finish({});
}

void FilePicker::finish(const QString &path)
{
    // Emptied before the call, so the callback can ask a new question without it being cleared
    // here.
    Answer answer = std::exchange(m_pending, {});
    Q_EMIT askingChanged();
    if (answer)
        answer(path);
}

FilePicker *FilePickerSingleton::create(QQmlEngine *, QJSEngine *)
{
    FilePicker *picker = &FilePicker::instance();
    QQmlEngine::setObjectOwnership(picker, QQmlEngine::CppOwnership);
    return picker;
}

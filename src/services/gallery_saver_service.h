#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Copies of finished downloads in the gallery folder, "VantoraTV" in the
// system's downloads folder (else the documents folder), where the user finds
// them among their other files. The copying runs off the UI thread.
class GallerySaverService
{
public:
    static QString galleryFolder();

    // True when the copy was made; an older copy of that name is replaced.
    static QCoro::Task<bool> saveVideoToGallery(QString sourcePath, QString fileName);
    static QCoro::Task<> clearSavedVideos();
};

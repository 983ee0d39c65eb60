#pragma once

class QNetworkAccessManager;

// The process's one HTTP stack (with the image disk cache), shared by every
// request the application makes.
QNetworkAccessManager &networkAccessManager();

// Runs the media demo page on its own: media_demo_runner --media-demo <address-or-file>
#include "media/media_demo.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

int main(int argc, char *argv[])
{
    return runMediaDemo(argc, argv);
}

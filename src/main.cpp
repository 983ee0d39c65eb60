/*
 * Starts the program by handing the command line to runMainApp().
 */
#include "startup.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

int main(int argc, char *argv[])
{
    return runMainApp(argc, argv);
}

#pragma once

#include <QString>

namespace localbackend {

struct Options {
    QString dataDir;
    quint16 port = 54321;
    quint16 mediaPort = 54322;
    QString seed = QStringLiteral("demo");
    QString mediaDir;
    int accessTokenSeconds = 3600;

    // Reads the command line; false with a message for the user.
    static bool parse(const QStringList &arguments, Options *options, QString *error);
};

} // namespace localbackend

#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

// A failure to load the environment file or to find a key in it; what() is
// one line that names the file or the key.
class EnvFileError : public std::runtime_error
{
public:
    explicit EnvFileError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The environment file that configures the client, lines of key=value:
// - blank lines and lines whose first non-blank character is '#' are skipped,
//   and so are lines without '=' or with nothing before it;
// - the key is the text before the first '=', trimmed;
// - the value is the rest of the line as written, except that one pair of
//   matching quotes (" or ') around all of it is removed; a key with an
//   empty value is present;
// - a key named twice keeps its last value.
class EnvFile
{
public:
    // No file, no keys.
    EnvFile() = default;

    // ".env" in the assets folder installed beside the executable.
    static QString defaultPath();
    // Throw EnvFileError when the file is missing, unreadable or empty (holds
    // nothing but white space).
    static EnvFile load();
    static EnvFile load(const QString &path);

    QString path() const { return m_path; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    // Throws EnvFileError when the key is absent.
    QString value(const QString &key) const;

private:
    EnvFile(QString path, QHash<QString, QString> values);

    QString m_path;
    QHash<QString, QString> m_values;
};

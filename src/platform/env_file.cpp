/*
 * Reads KEY=value lines into a hash and hands out values by key. load() rejects a missing,
 * unreadable or blank file with EnvFileError, and value() throws the same type for an absent key.
 * Neither falls back to a default, so callers need to be ready for the exception.
 */
#include "env_file.h"

#include "platform/assets.h"

#include <QFile>

namespace {

QString withoutSurroundingQuotes(const QString &value)
{
    // Removes one matching pair only: "a" becomes a, while "a' and a lone quote stay as they are.
    if (value.size() >= 2 && value.front() == value.back()
        && (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

QHash<QString, QString> parse(const QString &text)
{
    QHash<QString, QString> values;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Splits at the first equals sign, so A=b=c gives key A and value b=c. Lines without one
        // are skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty())
            continue;
        // Only the key is trimmed; spaces around the value stay, and a space after a closing quote
        // keeps the quotes. A repeated key takes its last value.
        values.insert(key, withoutSurroundingQuotes(line.mid(equals + 1).toString()));
    }
    return values;
}

} // namespace

EnvFileError::EnvFileError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

EnvFile::EnvFile(QString path, QHash<QString, QString> values)
    : m_path(std::move(path))
    , m_values(std::move(values))
{ }

QString EnvFile::defaultPath()
{
    return Assets::path(QStringLiteral(".env"));
}

EnvFile EnvFile::load()
{
    return load(defaultPath());
}

EnvFile EnvFile::load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw EnvFileError(QStringLiteral("Environment file not found: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EnvFileError(
            QStringLiteral("Cannot read environment file %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.trimmed().isEmpty())
        throw EnvFileError(QStringLiteral("Environment file is empty: %1").arg(path));
    return EnvFile(path, parse(text));
}

QString EnvFile::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        throw EnvFileError(QStringLiteral("Environment file %1 has no key %2").arg(m_path, key));
    return *found;
}

/*
 * Builds names for downloaded files that Windows accepts, from titles and addresses that may hold
 * any characters. finalName cleans the title first and then, unless it already ends in a known
 * video extension, adds the one found in the address. Because that comes after the cleaning, the
 * result can exceed the length limit by the added extension.
 */
#include "download_file_names.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace downloadfilenames {

namespace {

constexpr qsizetype kMaxStemLength = 180;

bool isReservedDeviceName(const QString &name)
{
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Windows reserves device names whatever extension follows, so "con.txt" is judged by "con"
    // alone.
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed();
    return reserved.match(base).hasMatch();
}

} // namespace

QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // Replaced one for one, so "a/b:c" becomes "a_b_c" and words stay apart.
        const bool refused = u < 0x20 || u == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(':') || c == QLatin1Char('"')
            || c == QLatin1Char('|') || c == QLatin1Char('?') || c == QLatin1Char('*');
        safe.append(refused ? QLatin1Char('_') : c);
    }
    while (safe.contains(QLatin1String("..")))
        safe.replace(QLatin1String(".."), QLatin1String("_"));
    // Windows drops trailing dots and spaces, so the file on disk would get another name. "a..."
    // has become "a_." by now and ends as "a_".
    while (!safe.isEmpty() && (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))))
        safe.chop(1);
    while (!safe.isEmpty() && safe.front() == QLatin1Char(' '))
        safe.remove(0, 1);
    // Checked after the leading spaces are gone, so that " .x" is caught too and becomes "_x".
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    if (safe.isEmpty())
        return QStringLiteral("Untitled");
    if (isReservedDeviceName(safe))
        safe.prepend(QLatin1Char('_'));
    if (safe.size() > kMaxStemLength) {
        // An ending of up to 10 characters, dot included, survives the cut: 200 characters ending
        // in ".mp4" become the first 176 plus ".mp4", 180 in all.
        const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && safe.size() - dot <= 10 ? safe.mid(dot) : QString();
        safe = safe.left(kMaxStemLength - extension.size()) + extension;
    }
    return safe;
}

bool hasValidFileExtension(const QString &fileName)
{
    static const QStringList extensions { ".mp4", ".mkv", ".avi", ".mov", ".wmv", ".flv", ".webm", ".m4v", ".3gp" };
    const QString lower = fileName.toLower();
    for (const QString &extension : extensions) {
        if (lower.endsWith(extension))
            return true;
    }
    return false;
}

QString fileExtensionFromUrl(const QString &url)
{
    static const QString fallback = QStringLiteral(".mp4");
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]+$"));
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid())
        return fallback;
    // The path excludes the query, and only its last segment counts, so dots in folder names or
    // parameters are not taken for an extension.
    const QString segment = address.path().section(QLatin1Char('/'), -1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fallback;
    const QString extension = segment.mid(dot + 1);
    if (!lettersAndDigits.match(extension).hasMatch())
        return fallback;
    return QLatin1Char('.') + extension;
}

QString finalName(const QString &name, const QString &url)
{
    const QString safe = safeFileName(name);
    // A dot alone is not enough: "Show 1.5" has no known extension and becomes "Show 1.5.mkv" for
    // an address ending in ".mkv".
    return hasValidFileExtension(safe) ? safe : safe + fileExtensionFromUrl(url);
}

QString episodeStem(const QString &seriesTitle, int seasonNumber, int episodeNumber, const QString &episodeTitle)
{
    return QStringLiteral("%1_S%2E%3_%4")
            .arg(seriesTitle)
            .arg(seasonNumber, 2, 10, QLatin1Char('0'))
            .arg(episodeNumber, 2, 10, QLatin1Char('0'))
            .arg(episodeTitle);
}

bool sameFile(const QString &a, const QString &b)
{
    // Names differing only in letter case normally mean the same file on Windows.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace downloadfilenames

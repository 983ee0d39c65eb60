/*
 * Checks account form fields and answers with the message to show, or with nothing when the text
 * passes. The field checks first refuse missing text, then measure or match a cleaned copy. That
 * copy is not handed back, so a caller that wants the cleaned text must call cleanInput() itself.
 */
#include "validator.h"

#include <QRegularExpression>

QString Validator::cleanInput(const QString &text)
{
    QString cleaned = text;
    cleaned.removeIf([](QChar c) {
        switch (c.unicode()) {
        case 0x200B: // zero-width space
        case 0x200C: // zero-width non-joiner
        case 0x200D: // zero-width joiner
        case 0xFEFF: // byte-order mark
        case 0x00A0: // no-break space
        case 0x202C: // pop directional formatting
        case 0x202D: // left-to-right override
            return true;
        default:
            return false;
        }
    });
    return cleaned.trimmed();
}

std::optional<QString> Validator::validateEmail(const QString &email)
{
    if (email.isEmpty())
        return QStringLiteral("Email is required");
    if (!isValidEmailAddress(cleanInput(email)))
        return QStringLiteral("Invalid email address");
    return std::nullopt;
}

std::optional<QString> Validator::validatePassword(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("Password is required");
    // Spaces at either end do not count towards the eight, but those inside do.
    if (cleanInput(password).size() < 8)
        return QStringLiteral("Password must be at least 8 characters long");
    return std::nullopt;
}

std::optional<QString> Validator::validateName(const QString &name)
{
    // Trimming here makes a name of mere spaces "required" rather than too short.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Name is required");
    if (cleanInput(name).size() < 3)
        return QStringLiteral("Name must be 3 or more characters");
    return std::nullopt;
}

bool Validator::isValidEmailAddress(const QString &address)
{
    // The lookahead limits the part before the "@" to 64 characters. The closing \z, unlike "$",
    // does not accept a trailing line break.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?=[^@]{1,64}@)[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\.)+)"
        R"([A-Za-z][A-Za-z0-9-]{0,61}[A-Za-z0-9]\z)"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

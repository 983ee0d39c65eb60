#pragma once

#include <QString>

#include <optional>

// Checks of the name, e-mail and password fields of the account forms. Each
// check takes the field's text (a null QString when there is none) and returns
// nothing when it is valid, else the message to show under the field.
class Validator
{
public:
    Validator() = delete;

    // Removes the invisible characters that pasted text brings along (zero-width
    // space, non-joiner and joiner, byte-order mark, no-break space, the
    // left-to-right override and the pop-directional mark), then trims.
    static QString cleanInput(const QString &text);

    static std::optional<QString> validateEmail(const QString &email);
    static std::optional<QString> validatePassword(const QString &password);
    static std::optional<QString> validateName(const QString &name);

    // A strict check of an address in dot-atom form, ASCII only:
    // - the local part is 1 to 64 of the letters, digits and
    //   ! # $ % & ' * + - / = ? ^ _ ` { | } ~ and dots, with no dot first,
    //   last or next to another;
    // - then one "@" and a domain of at least two labels (so a top-level
    //   domain is required), each 1 to 63 letters, digits and hyphens that
    //   neither begin nor end with a hyphen; the last label begins with a
    //   letter and has at least two characters;
    // - at most 254 characters in all.
    // Quoted local parts, address literals such as [127.0.0.1] and characters
    // outside ASCII are refused.
    static bool isValidEmailAddress(const QString &address);
};

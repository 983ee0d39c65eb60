#pragma once

#include <QString>

// The system's share sheet. The desktop has none: the text goes to the
// clipboard and a snack bar titled with the subject says so. False when the
// clipboard cannot be reached.
class ShareSheet
{
public:
    static inline const QString kCopiedMessage = QStringLiteral("Copied to the clipboard");

    static bool share(const QString &text, const QString &subject);
};

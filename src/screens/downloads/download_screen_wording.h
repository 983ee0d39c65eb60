#pragma once

#include "platform/dialog_request.h"

#include <QString>

#include <functional>

namespace downloadscreen {

// "1 selected download", "2 selected downloads".
inline QString plural(int count, const QString &noun)
{
    return QString::number(count) + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// A dialog button whose action closes the dialog itself once it has run.
inline DialogButton laterButton(const QString &label, DialogButton::Style style, std::function<void()> action)
{
    DialogButton made;
    made.label = label;
    made.style = style;
    made.action = std::move(action);
    made.closes = false;
    return made;
}

} // namespace downloadscreen

#pragma once

#include <QColor>

// The text colour that reads on a fill: black on fills whose luminance
// (0.299 R + 0.587 G + 0.114 B, each 0 to 1) is above 0.5, white otherwise.
QColor readableTextColorOn(const QColor &background);

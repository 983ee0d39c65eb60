/*
 * Weighs the channels into one brightness: pure green (0.587) takes black text, pure red (0.299)
 * white.
 */
#include "readable_text_color.h"

QColor readableTextColorOn(const QColor &background)
{
    const double luminance =
            0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

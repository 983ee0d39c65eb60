/*
 * Paints a 300 by 450 poster in layers and encodes it as JPEG: a gradient, translucent shapes, a
 * dark fade over the lower half, then the title and caption in white. Later layers cover earlier
 * ones, so the order of the steps matters. Colours, sizes and positions come from one generator,
 * so adding or removing a draw changes what the later draws give.
 */
#include "seed/poster_painter.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace localbackend {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 450;

} // namespace

QByteArray paintPoster(const QString &title, const QString &caption, quint32 seed)
{
    // A seeded generator, so a title always gets the same poster.
    QRandomGenerator random(seed);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int hue = random.bounded(360);
    QLinearGradient background(0, 0, random.bounded(kWidth), kHeight);
    background.setColorAt(0, QColor::fromHsv(hue, 170, 200));
    // The hue wraps round the colour wheel: hue 300 with a draw of 70 gives (300 + 40 + 70) % 360
    // = 50.
    background.setColorAt(1, QColor::fromHsv((hue + 40 + random.bounded(80)) % 360, 220, 60));
    painter.fillRect(image.rect(), background);

    painter.setPen(Qt::NoPen);
    const int shapes = 3 + random.bounded(4);
    for (int i = 0; i < shapes; ++i) {
        QColor color = QColor::fromHsv((hue + random.bounded(180)) % 360, 120, 255);
        color.setAlpha(40 + random.bounded(50));
        painter.setBrush(color);
        const int size = 60 + random.bounded(180);
        const QRect box(random.bounded(kWidth) - size / 2, random.bounded(kHeight * 2 / 3) - size / 2, size, size);
        if (random.bounded(2) == 0)
            painter.drawEllipse(box);
        else
            painter.drawPolygon(QPolygon({box.topLeft(), box.topRight(), box.bottomLeft()}));
    }

    // The fade starts at 247.5, below the filled rectangle's top at 225; the gradient is still
    // fully transparent there, so no edge shows.
    QLinearGradient shade(0, kHeight * 0.55, 0, kHeight);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 200));
    painter.fillRect(QRect(0, kHeight / 2, kWidth, kHeight / 2), shade);

    const QRect titleBox(18, kHeight / 2, kWidth - 36, kHeight / 2 - 60);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Stops at the largest size whose wrapped text fits 264 by 165 pixels; the width test catches
    // a word too long to wrap. If none fits, 16 stays set.
    for (int size = 40; size >= 16; size -= 2) {
        font.setPixelSize(size);
        painter.setFont(font);
        const QRect needed = painter.boundingRect(titleBox, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, title);
        if (needed.height() <= titleBox.height() && needed.width() <= titleBox.width())
            break;
    }
    painter.setPen(Qt::white);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, title);

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(14);
    painter.setFont(small);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(QRect(18, kHeight - 48, kWidth - 36, 30), Qt::AlignLeft | Qt::AlignVCenter, caption);
    // Painting has to be finished before the image is read for encoding.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace localbackend

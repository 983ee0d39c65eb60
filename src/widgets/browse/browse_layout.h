#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The sizes of the browse screens and their rows, by width. A window is
// desktop above 900 px and tablet above 600 px; a row's cards follow the
// width the row is given, not the window's.
class BrowseLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    enum WidthClass { Phone, Tablet, Desktop };
    Q_ENUM(WidthClass)

    Q_INVOKABLE static BrowseLayout::WidthClass widthClass(qreal windowWidth);
    Q_INVOKABLE static bool isDesktop(qreal windowWidth) { return windowWidth > 900; }

    // A row slider: {cardWidth, height, reportsEnd}.
    Q_INVOKABLE static QVariantMap rowSlide(qreal availableWidth);
    // The grid of a row's titles: {columns, aspect, inset, spacing}.
    Q_INVOKABLE static QVariantMap simpleGrid(qreal availableWidth);
    // The title line's side inset and the gap below a category row.
    Q_INVOKABLE static QVariantMap categoryRow(qreal windowWidth);
    // A row screen: {top, side, titleSize, gap}.
    Q_INVOKABLE static QVariantMap rowScreen(qreal windowWidth);

    Q_INVOKABLE static qreal homeBannerHeight(qreal windowWidth, qreal windowHeight);
    Q_INVOKABLE static qreal contentSlideshowHeight(qreal windowWidth, qreal windowHeight);

    // The first slide of a window of at most `maxDots` dots around `current`
    // among `count` slides, and how many dots it holds.
    Q_INVOKABLE static QVariantMap dotWindow(int count, int current, int maxDots = 5);

    // The related titles' layout: {grid, tileWidth, spacing, stripCardWidth}.
    Q_INVOKABLE static QVariantMap relatedRow(qreal availableWidth, qreal windowWidth,
                                              bool showGrid, bool empty);
};

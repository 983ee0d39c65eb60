/*
 * Maps widths to the measures of the browse screens as plain maps that QML can read by key. The
 * functions are static and keep no state, so the same sizes give the same answer. Some go by the
 * window's width class, others by the width a row is given, and relatedRow() mixes both.
 */
#include "browse_layout.h"

#include <algorithm>

BrowseLayout::WidthClass BrowseLayout::widthClass(qreal windowWidth)
{
    // The limits belong to the smaller class: exactly 900 is a tablet and exactly 600 a phone.
    if (windowWidth > 900)
        return Desktop;
    if (windowWidth > 600)
        return Tablet;
    return Phone;
}

QVariantMap BrowseLayout::rowSlide(qreal availableWidth)
{
    struct Size { qreal above; int card; int height; };
    // Sorted from wide to narrow because the first match wins. A width of exactly 1024 fails the
    // second entry and takes the 120 card. Each height is one and a half card widths plus 16, as
    // in 120 * 1.5 + 16 = 196, and the fallback of 100 and 166 fits this too.
    static constexpr Size sizes[] = { { 1400, 160, 256 }, { 1024, 140, 226 }, { 768, 120, 196 }, { 600, 110, 181 } };
    for (const Size &size : sizes) {
        if (availableWidth > size.above)
            return { { "cardWidth", size.card }, { "height", size.height }, { "reportsEnd", true } };
    }
    return { { "cardWidth", 100 }, { "height", 166 }, { "reportsEnd", false } };
}

QVariantMap BrowseLayout::simpleGrid(qreal availableWidth)
{
    // Here a limit belongs to the larger step, so exactly 600 already gets four columns.
    if (availableWidth < 600)
        return { { "columns", 2 }, { "aspect", 0.7 }, { "inset", 8 }, { "spacing", 16 } };
    if (availableWidth < 1200)
        return { { "columns", 4 }, { "aspect", 0.6 }, { "inset", 12 }, { "spacing", 24 } };
    return { { "columns", 6 }, { "aspect", 0.5 }, { "inset", 16 }, { "spacing", 32 } };
}

QVariantMap BrowseLayout::categoryRow(qreal windowWidth)
{
    switch (widthClass(windowWidth)) {
    case Desktop: return { { "inset", 24 }, { "gap", 16 } };
    case Tablet: return { { "inset", 16 }, { "gap", 14 } };
    case Phone: break;
    }
    return { { "inset", 12 }, { "gap", 12 } };
}

QVariantMap BrowseLayout::rowScreen(qreal windowWidth)
{
    switch (widthClass(windowWidth)) {
    case Desktop: return { { "top", 16 }, { "side", 24 }, { "titleSize", 20 }, { "gap", 16 } };
    case Tablet: return { { "top", 0 }, { "side", 16 }, { "titleSize", 18 }, { "gap", 14 } };
    case Phone: break;
    }
    return { { "top", 0 }, { "side", 12 }, { "titleSize", 18 }, { "gap", 12 } };
}

qreal BrowseLayout::homeBannerHeight(qreal windowWidth, qreal windowHeight)
{
    // Indexed by WidthClass, so the order must stay phone, tablet, desktop. A desktop window 1000
    // high gives 800.
    static constexpr qreal share[] = { 0.55, 0.6, 0.8 };
    return windowHeight * share[widthClass(windowWidth)];
}

qreal BrowseLayout::contentSlideshowHeight(qreal windowWidth, qreal windowHeight)
{
    // Follows the order of WidthClass as well.
    static constexpr qreal share[] = { 0.55, 0.45, 0.5 };
    return windowHeight * share[widthClass(windowWidth)];
}

QVariantMap BrowseLayout::dotWindow(int count, int current, int maxDots)
{
    if (count <= 0)
        return { { "first", 0 }, { "count", 0 } };
    // Centres the window on the current slide, then holds it inside the ends. With 10 slides and 5
    // dots, slide 7 gives 7 - 2 = 5, while slide 9 gives 7 and is held at 5. With fewer slides
    // than dots, the inner max keeps the upper bound from falling below 0, which std::clamp does
    // not allow.
    const int first = std::clamp(current - maxDots / 2, 0, std::max(0, count - maxDots));
    const int last = std::min(first + maxDots, count);
    return { { "first", first }, { "count", last - first } };
}

QVariantMap BrowseLayout::relatedRow(qreal availableWidth, qreal windowWidth, bool showGrid, bool empty)
{
    const bool narrow = availableWidth < 600;
    const bool grid = empty || !narrow || showGrid;
    qreal tileWidth = 250;
    // The available width decides whether the row is narrow, but the tile is measured from the
    // window: at 390 it is 205 wide, or 130 when the row is empty.
    if (narrow)
        tileWidth = empty ? windowWidth / 3 : windowWidth / 2 + 10;
    return { { "grid", grid }, { "tileWidth", tileWidth }, { "spacing", empty ? 16 : 8 },
             { "stripCardWidth", windowWidth / 3 - 8 } };
}

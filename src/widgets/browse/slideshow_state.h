#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The current slide of a slideshow that advances by itself: every
// `interval` ms the next slide, after the last the first again. The view
// animates to the slide on `advanced` and reports swipes through
// `currentIndex`; a swipe does not restart the timer. The dots show a window
// of at most `maxDots` slides around the current one (0: every slide).
class SlideshowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(int maxDots READ maxDots WRITE setMaxDots NOTIFY dotsChanged)
    Q_PROPERTY(int dotsFirst READ dotsFirst NOTIFY dotsChanged)
    Q_PROPERTY(int dotsCount READ dotsCount NOTIFY dotsChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit SlideshowState(QObject *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int interval() const { return m_timer.interval(); }
    void setInterval(int interval);
    int maxDots() const { return m_maxDots; }
    void setMaxDots(int maxDots);
    int dotsFirst() const;
    int dotsCount() const;
    bool running() const { return m_timer.isActive(); }

    // Starts the timer afresh; with `onlyWhenMany`, only when more than one
    // slide is held now.
    Q_INVOKABLE void start(bool onlyWhenMany = false);
    Q_INVOKABLE void stop();
    // One tick of the timer.
    Q_INVOKABLE void advance();

Q_SIGNALS:
    void countChanged();
    void currentIndexChanged();
    void intervalChanged();
    void dotsChanged();
    void runningChanged();
    // The timer moved to `index` (the same slide when there is only one).
    void advanced(int index);

private:
    QTimer m_timer;
    int m_count = 0;
    int m_current = 0;
    int m_maxDots = 5;
};

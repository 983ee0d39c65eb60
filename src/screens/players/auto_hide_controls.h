#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// A player's controls overlay: a touch shows it, and it hides itself a
// while after the last touch. `changed` runs whenever it shows or hides.
class AutoHideControls
{
public:
    AutoHideControls(std::chrono::milliseconds delay, std::function<void()> changed, bool shown = false);

    bool shown() const { return m_shown; }
    bool isDelayRunning() const { return m_timer.isActive(); }
    void setDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }

    // Hides shown controls; shows hidden ones and starts the delay.
    void toggle();
    void showIfHidden();
    void hide();
    // Starts the delay again from now.
    void restartDelay();
    // Stops the delay for good: nothing shows or hides after this.
    void stop();

private:
    QTimer m_timer;
    std::function<void()> m_changed;
    bool m_shown = false;
    bool m_stopped = false;
};

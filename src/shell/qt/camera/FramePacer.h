#pragma once

#include <optional>

// Lets frames through at no more than a chosen rate, from a device that may
// deliver them faster (a webcam runs its format's fixed rate). A frame may come
// a quarter of a period early and still count, so a device at the chosen rate
// keeps every frame despite jitter; after a gap longer than a period the
// timing starts again from the frame that ends it, with no burst to catch up.
class FramePacer {
public:
    explicit FramePacer(double fps);

    // A new rate starts the timing again, as restart() does.
    void setRate(double fps);
    // Forgets the timing: the next frame passes.
    void restart() { m_nextDue.reset(); }
    // Whether a frame arriving at ms (on any steady clock) passes.
    bool admit(double ms);

private:
    double m_period;
    std::optional<double> m_nextDue;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace stage {

// Something played against the run loop's clock: a tween or a timeline. Its playhead
// runs from 0 to duration() seconds. A play moves it forward or backward from where it
// is; at each frame tick the playhead is put where the clock time elapsed since the play
// began says, clamped at the ends, so frame rate and late frames never change timing.
//
// Nothing a play does happens inside the call that starts it: the first frame tick after
// play(), reverse() or resume() draws the first step and the tick that reaches the end
// calls onComplete (forward) or onReverseComplete (backward). A play that starts at its
// end is over at that first tick and calls its callback then, so every play() ends with
// onComplete and every reverse() with onReverseComplete unless it is paused or killed.
// pause() and reverse() take effect from the position last drawn. Once in a timeline, an
// animation is drawn by the timeline only and its own play controls do nothing.
class Animation : public std::enable_shared_from_this<Animation> {
public:
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    virtual double duration() const = 0;
    // The playhead in seconds, 0..duration(), as last drawn.
    double time() const { return m_time; }
    // time() / duration(); 0 for something of no length.
    double progress() const;
    // Playing on the engine, also while waiting out a delay.
    bool isPlaying() const { return m_playing; }

    // Forward from the present position to the end.
    void play();
    // Backward from the present position to the start.
    void reverse();
    // Stops where it was last drawn; resume() goes on in the same direction.
    void pause();
    void resume();
    // Forward from the start, without waiting out a delay again.
    void restart();
    // Jumps to a position and draws it there, without calling any callback; a play goes
    // on from the new position (at once, even if it was still waiting out its delay).
    void seek(double time);
    void setProgress(double progress);
    // Jumps to the end, drawing everything on the way with its callbacks, stops and calls onComplete.
    void complete();
    // Stops without completing and calls nothing more. play() or restart() can start it again.
    void kill();

protected:
    Animation(std::function<void()> onComplete, std::function<void()> onReverseComplete);

    // Draws the state at time (any value; beyond the ends means at the ends), coming from
    // the position from in the given direction. Callbacks run only when events is set.
    virtual void render(double from, double time, bool forward, bool events) = 0;
    // Starts a forward play that waits delaySeconds before its playhead moves.
    void playAfter(double delaySeconds);
    // Counts draws, so a draw can notice that a callback of its own drew elsewhere.
    std::uint64_t draws() const { return m_draws; }
    bool inTimeline() const { return m_inTimeline; }

private:
    friend class Timeline;
    friend class TweenEngine;

    void drawAt(double time, bool forward, bool events);
    // Stops its own play: from now on a timeline draws it.
    void joinTimeline();
    void startPlaying(bool reversed, double delaySeconds);
    void stopPlaying();
    // One frame: moves the playhead to where the clock says.
    void tick(double nowMs);

    std::function<void()> m_onComplete;
    std::function<void()> m_onReverseComplete;
    double m_time = 0;
    bool m_playing = false;
    bool m_reversed = false;
    bool m_inTimeline = false;
    // The clock time (ms) at which the present play's playhead stood at m_playStartTime.
    double m_playStartMs = 0;
    double m_playStartTime = 0;
    // Counts every change of play state, so a frame notices when a callback took over.
    std::uint64_t m_playState = 0;
    std::uint64_t m_draws = 0;
};

} // namespace stage

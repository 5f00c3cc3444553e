/*
 * Steps a sprite through frames by swapping the shown frame's objects in and out of its child
 * list. The jumps, single steps and playback all end in showFrame(), and setPlaying() holds an
 * enter-frame listener while a clip of several frames plays.
 */
#include "stage/display/MovieClip.h"

#include <algorithm>

namespace stage {

MovieClip::MovieClip()
{
    setClassName(QStringLiteral("MovieClip"));
}

MovieClip::~MovieClip() = default;

QString MovieClip::currentLabel() const
{
    // The label of the current frame, or of the nearest labelled frame before it.
    for (int f = m_current; f >= 1; --f)
        if (f <= static_cast<int>(m_frames.size()) && !m_frames[f - 1].label.isEmpty())
            return m_frames[f - 1].label;
    return {};
}

int MovieClip::frameOfLabel(const QString& label) const
{
    for (std::size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i].label == label)
            return static_cast<int>(i) + 1;
    // Frame numbers start at 1, so 0 is free to mean not found, and jumps to an unknown label do
    // nothing.
    return 0;
}

void MovieClip::addFrame(std::vector<std::shared_ptr<DisplayObject>> objects, QString label, int insertIndex)
{
    m_frames.push_back(Frame { std::move(objects), std::move(label), insertIndex });
    // The first frame goes in here because showFrame(1) would return early: m_current is already
    // 1.
    if (m_frames.size() == 1) {
        m_current = 1;
        for (std::size_t i = 0; i < m_frames[0].objects.size(); ++i)
            addChildAt(m_frames[0].objects[i], m_frames[0].insertIndex + static_cast<int>(i));
    }
}

void MovieClip::showFrame(int frame)
{
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == m_current || m_frames.empty()) {
        m_current = frame;
        return;
    }
    // m_frames still shares ownership of these objects, so they survive removal and can be shown
    // again.
    for (const auto& object : m_frames[m_current - 1].objects)
        removeChild(object.get());
    m_current = frame;
    const Frame& shown = m_frames[frame - 1];
    // The index is capped at the child count: insertIndex 3 with one child left inserts at 1, the
    // end.
    for (std::size_t i = 0; i < shown.objects.size(); ++i)
        addChildAt(shown.objects[i], std::min(shown.insertIndex + static_cast<int>(i), numChildren()));
}

void MovieClip::gotoAndStop(int frame)
{
    setPlaying(false);
    showFrame(frame);
}

void MovieClip::gotoAndStop(const QString& label)
{
    if (const int f = frameOfLabel(label))
        gotoAndStop(f);
}

void MovieClip::gotoAndPlay(int frame)
{
    showFrame(frame);
    setPlaying(true);
}

void MovieClip::gotoAndPlay(const QString& label)
{
    if (const int f = frameOfLabel(label))
        gotoAndPlay(f);
}

void MovieClip::play()
{
    setPlaying(true);
}

void MovieClip::stop()
{
    setPlaying(false);
}

void MovieClip::nextFrame()
{
    gotoAndStop(std::min(m_current + 1, totalFrames()));
}

void MovieClip::prevFrame()
{
    gotoAndStop(std::max(m_current - 1, 1));
}

void MovieClip::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    // A clip with one frame has nothing to advance and takes no listener, though isPlaying() is
    // true.
    if (!playing || totalFrames() <= 1) {
        m_tick.reset();
        return;
    }
    m_tick = on(Events::EnterFrame, [this](Event&) { showFrame(m_current >= totalFrames() ? 1 : m_current + 1); });
}

} // namespace stage

#pragma once

#include "stage/display/Sprite.h"

#include <QString>
#include <memory>
#include <vector>

namespace stage {

// A sprite with numbered (from 1) and labelled frames. Each frame holds its own
// children, which are the clip's children while that frame is shown; children
// added directly stay on every frame. A playing clip advances one frame per
// frame tick and loops.
class MovieClip : public Sprite {
public:
    MovieClip();
    ~MovieClip() override;

    int currentFrame() const { return m_current; }
    int totalFrames() const { return m_frames.empty() ? 1 : static_cast<int>(m_frames.size()); }
    QString currentLabel() const;
    // The frame number of a label, or 0.
    int frameOfLabel(const QString& label) const;

    void gotoAndStop(int frame);
    void gotoAndStop(const QString& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const QString& label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();
    bool isPlaying() const { return m_playing; }

    // Building (the art loader): appends a frame whose objects are inserted at
    // insertIndex among the clip's other children when it is shown.
    void addFrame(std::vector<std::shared_ptr<DisplayObject>> objects, QString label, int insertIndex);

private:
    struct Frame {
        std::vector<std::shared_ptr<DisplayObject>> objects;
        QString label;
        int insertIndex;
    };
    void showFrame(int frame);
    void setPlaying(bool playing);

    std::vector<Frame> m_frames;
    int m_current = 1;
    bool m_playing = false;
    Subscription m_tick;
};

} // namespace stage

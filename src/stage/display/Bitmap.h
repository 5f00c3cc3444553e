#pragma once

#include "stage/display/BitmapData.h"
#include "stage/display/DisplayObject.h"

namespace stage {

// Shows a BitmapData; hits by its bounds. Not an event target itself.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return m_data; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v);

    QRectF contentBounds() const override;
    void paintContent(QPainter& painter) const override;

private:
    std::shared_ptr<BitmapData> m_data;
    bool m_smoothing;
    Subscription m_dataChanges;
};

} // namespace stage

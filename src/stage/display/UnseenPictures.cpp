#include "stage/display/UnseenPictures.h"

#include "stage/display/Container.h"
#include "stage/display/RenderCache.h"
#include "stage/display/Stage.h"

namespace stage {

void UnseenPictures::drop(Stage& stage)
{
    drop(stage, QTransform(), QRectF(QPointF(), QSizeF(stage.fullScreenSize())), true);
}

void UnseenPictures::drop(DisplayObject& object, const QTransform& parentToDevice, QRectF clip, bool shown)
{
    // A mask is drawn only through what it masks, wherever it sits in the tree.
    if (object.isMask())
        return;
    shown = shown && object.visible() && object.alpha() > 0;
    const QTransform toDevice = object.localTransform() * parentToDevice;
    // Under a perspective turn the reach on the screen is not a rectangle: such a picture counts as seen.
    const bool flat = toDevice.isAffine();
    const auto& window = object.scrollRect();
    if (object.renderCache()) {
        const QRectF own = window ? *window : object.contentBounds();
        if (!shown || (flat && !toDevice.mapRect(own).adjusted(-1, -1, 1, 1).intersects(clip)))
            object.setRenderCache(nullptr);
    }
    if (window && flat)
        clip &= toDevice.mapRect(*window);
    if (auto* container = dynamic_cast<Container*>(&object))
        for (const auto& child : container->children())
            drop(*child, toDevice, clip, shown);
}

} // namespace stage

/*
 * Turns a parsed art description into live display objects, a new tree for each call. The root
 * becomes a MovieClip that is placed and then filled; filling adds the group's children, then its
 * frames, and builds nested nodes by recursion. A placed class comes from AssetLibrary instead of
 * from the description at hand. The mouse setting travels down as an argument, so what an ancestor
 * turned off stays off for the nodes below it.
 */
#include "stage/assets/ArtBuilder.h"

#include "stage/assets/AssetLibrary.h"
#include "stage/display/Bitmap.h"
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"
#include "stage/text/TextField.h"

namespace stage {

std::shared_ptr<MovieClip> ArtBuilder::build(const ArtDocument& document)
{
    auto clip = std::make_shared<MovieClip>();
    clip->setClassName(document.className);
    const ArtNode& root = document.root;
    place(*clip, root, root.mouseOff);
    // The root has to hold an ArtGroup; std::get throws std::bad_variant_access for other content.
    fill(*clip, std::get<ArtGroup>(root.content), root.mouseOff);
    return clip;
}

void ArtBuilder::place(DisplayObject& object, const ArtNode& node, bool mouseOff)
{
    object.setName(node.name);
    const ArtPlacement& p = node.placement;
    object.setPosition(p.x, p.y);
    object.setRotation(p.rotation);
    object.setScaleX(p.scaleX);
    object.setScaleY(p.scaleY);
    object.setAlpha(node.alpha);
    object.setVisible(node.visible);
    // Only ever turns the mouse off: with false, the object keeps the settings it came with.
    if (mouseOff) {
        object.setMouseEnabled(false);
        if (auto* container = dynamic_cast<Container*>(&object))
            container->setMouseChildren(false);
    }
}

void ArtBuilder::turnMouseOff(DisplayObject& object)
{
    object.setMouseEnabled(false);
    if (auto* container = dynamic_cast<Container*>(&object)) {
        container->setMouseChildren(false);
        for (const auto& child : container->children())
            turnMouseOff(*child);
    }
}

void ArtBuilder::fill(Container& container, const ArtGroup& group, bool mouseOff)
{
    if (group.scale9Grid)
        static_cast<Sprite&>(container).setScale9Grid(group.scale9Grid);
    // The fixed children go in before the frames, because a frame's insertIndex counts among them:
    // with children A and B, index 1 means between the two.
    for (const ArtNode& child : group.children)
        container.addChild(build(child, mouseOff));
    if (group.frames.empty())
        return;
    // The cast holds because both callers pass a MovieClip whenever the group has frames: the root
    // is always one, and build() picks one for a group with frames.
    auto& clip = static_cast<MovieClip&>(container);
    for (const ArtFrame& frame : group.frames) {
        std::vector<std::shared_ptr<DisplayObject>> objects;
        objects.reserve(frame.objects.size());
        for (const ArtNode& object : frame.objects)
            objects.push_back(build(object, mouseOff));
        clip.addFrame(std::move(objects), frame.label, frame.insertIndex);
    }
}

std::shared_ptr<DisplayObject> ArtBuilder::build(const ArtNode& node, bool mouseOff)
{
    mouseOff = mouseOff || node.mouseOff;
    std::shared_ptr<DisplayObject> object;
    if (const auto* group = std::get_if<ArtGroup>(&node.content)) {
        std::shared_ptr<Sprite> sprite = group->frames.empty() ? std::make_shared<Sprite>() : std::make_shared<MovieClip>();
        fill(*sprite, *group, mouseOff);
        object = sprite;
    } else if (const auto* drawing = std::get_if<ArtDrawing>(&node.content)) {
        // Named shapes are sprites so they can take taps; unnamed runs are plain shapes.
        Graphics* graphics = nullptr;
        if (node.name.isEmpty()) {
            auto shape = std::make_shared<Shape>();
            graphics = &shape->graphics();
            object = shape;
        } else {
            auto sprite = std::make_shared<Sprite>();
            graphics = &sprite->graphics();
            object = sprite;
        }
        for (const Graphics::Item& item : drawing->items)
            graphics->drawPath(item.path, item.fill, item.stroke);
    } else if (const auto* text = std::get_if<ArtText>(&node.content)) {
        auto field = std::make_shared<TextField>();
        text->applyTo(*field);
        object = field;
    } else if (const auto* image = std::get_if<ArtImage>(&node.content)) {
        object = std::make_shared<Bitmap>(std::make_shared<BitmapData>(image->image), true);
    } else if (const auto* use = std::get_if<ArtUse>(&node.content)) {
        object = AssetLibrary::create(use->className);
        if (mouseOff)
            turnMouseOff(*object);
    }
    // Placing comes last for every kind of content, so the node's name, position, alpha and
    // visibility replace those a placed class was created with.
    place(*object, node, mouseOff);
    return object;
}

} // namespace stage

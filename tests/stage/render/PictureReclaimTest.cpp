/*
 * Checks when a cached object's picture is given up and that it is drawn anew when needed. Taking
 * the object off the stage drops the picture at once. An object that is merely out of sight keeps
 * it until reclaimMemory() is called, and one that still shows keeps it even then. The tests look
 * at renderCache() for the picture itself and at a pixel for what the user would see.
 */
#include "RenderFixture.h"

#include "stage/display/RenderCache.h"
#include "stage/display/Sprite.h"

using namespace stage;

namespace {

// A cached red square at the top-left of the stage, inside a holder that the cases move, hide or fade.
class PictureReclaim : public RenderFixture {
protected:
    PictureReclaim()
    {
        // Caching is set on the square, not on the holder, so what is done to the holder leaves
        // the square's own content unchanged.
        holder->addChild(rect(0, 0, 40, 40, 0xFF0000))->setCacheAsBitmap(true);
        stage.addChild(holder);
    }
    DisplayObject& square() const { return *holder->childAt(0); }

    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
};

// A way to put the holder out of sight and the way back. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct UnseenCase {
    const char* name;
    std::function<void(Sprite& holder)> hide;
    std::function<void(Sprite& holder)> show;
};

class UnseenPictures : public PictureReclaim, public ::testing::WithParamInterface<UnseenCase> { };

} // namespace

TEST_F(PictureReclaim, APictureGoesWithItsObjectOffTheStageAndIsDrawnAgainOnItsReturn)
{
    render();
    ASSERT_NE(square().renderCache(), nullptr);
    stage.removeChild(holder.get());
    EXPECT_EQ(square().renderCache(), nullptr);
    render();
    EXPECT_TRUE(isWhite(20, 20));

    stage.addChild(holder);
    render();
    EXPECT_NE(square().renderCache(), nullptr);
    EXPECT_EQ(pixel(20, 20), 0xFFFF0000u);
}

TEST_F(PictureReclaim, ReclaimingKeepsThePicturesThatShow)
{
    holder->setX(90); // half on screen
    render();
    stage.reclaimMemory();
    EXPECT_NE(square().renderCache(), nullptr);
}

TEST_P(UnseenPictures, ReclaimingDropsThePictureAndItIsDrawnAgainWhenShown)
{
    render();
    GetParam().hide(*holder);
    // Rendering while the square is unseen shows that a frame without it does not drop the
    // picture.
    render();
    ASSERT_NE(square().renderCache(), nullptr) << "kept while out of sight until memory is reclaimed";
    stage.reclaimMemory();
    EXPECT_EQ(square().renderCache(), nullptr);

    GetParam().show(*holder);
    render();
    EXPECT_NE(square().renderCache(), nullptr);
    EXPECT_EQ(pixel(20, 20), 0xFFFF0000u);
}

// The stage is 120 wide, so x = 130 is past its edge; a window starting at y = 60 misses the
// square, which ends at 40.
INSTANTIATE_TEST_SUITE_P(PictureReclaim, UnseenPictures,
    ::testing::Values(UnseenCase { "OffTheScreen", [](Sprite& h) { h.setX(130); }, [](Sprite& h) { h.setX(0); } },
        UnseenCase { "Hidden", [](Sprite& h) { h.setVisible(false); }, [](Sprite& h) { h.setVisible(true); } },
        UnseenCase { "FadedOut", [](Sprite& h) { h.setAlpha(0); }, [](Sprite& h) { h.setAlpha(1); } },
        UnseenCase { "ScrolledOutOfItsWindow", [](Sprite& h) { h.setScrollRect(QRectF(0, 60, 100, 60)); },
            [](Sprite& h) { h.setScrollRect(QRectF(0, 0, 100, 60)); } }),
    [](const auto& info) { return std::string(info.param.name); });

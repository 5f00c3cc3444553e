#include "util/glidekit/ScrollerStage.h"

#include "stage/access/AccessibleTree.h"

#include <gtest/gtest.h>

namespace {

struct ShowCase {
    std::vector<double> blocks;
    double scrollBefore;
    int shown;
    double scrollAfter;
};

class ShowInViewTest : public ::testing::TestWithParam<ShowCase> {
protected:
    ScrollerStage world;
};

// A 400-high window: a block the window cuts comes to its middle, within the
// content's ends; a block that is whole in it stays where it is.
TEST_P(ShowInViewTest, APartTheWindowCutsComesToItsMiddle)
{
    const ShowCase& c = GetParam();
    auto view = world.place(400, {});
    for (const double height : c.blocks)
        view->addItem(ScrollerStage::block(height));
    view->refreshView(true);
    view->setScrollY(c.scrollBefore);
    stage::AccessibleTree::bringIntoView(*view->itemAt(c.shown));
    EXPECT_EQ(view->scrollY(), c.scrollAfter);
}

const std::vector<double> kTenBlocks(10, 100);

INSTANTIATE_TEST_SUITE_P(Blocks, ShowInViewTest,
    ::testing::Values(ShowCase { kTenBlocks, 0, 1, 0 }, // whole in the window
        ShowCase { kTenBlocks, 100, 3, 100 }, // whole in the window, at its foot
        ShowCase { kTenBlocks, 0, 5, 350 }, // below
        ShowCase { kTenBlocks, 50, 4, 250 }, // cut by the foot
        ShowCase { kTenBlocks, 0, 9, 600 }, // the last: the end of the content
        ShowCase { kTenBlocks, 300, 0, 0 }, // above: the start of the content
        ShowCase { { 100, 600, 300 }, 0, 1, 100 })); // taller than the window: its top

TEST(ShowInView, APartDeepInAnItemIsShownAndOneOutsideTheContentMovesNothing)
{
    ScrollerStage world;
    auto view = world.place(400, { 100, 100, 100, 100, 100, 100 });
    auto item = std::dynamic_pointer_cast<stage::Sprite>(view->itemAt(5));
    auto inner = item->addChild(ScrollerStage::block(20));
    inner->setY(60);
    stage::AccessibleTree::bringIntoView(*inner);
    // The part's middle, 570, in the window's middle; the content ends at 600.
    EXPECT_EQ(view->scrollY(), 200);

    auto beside = world.screen->addChild(ScrollerStage::block(50));
    beside->setY(700);
    stage::AccessibleTree::bringIntoView(*beside);
    EXPECT_EQ(view->scrollY(), 200);
}

} // namespace

#include "HomeApp.h"

#include "stage/display/RenderCache.h"

#include <QImage>
#include <gtest/gtest.h>

// What the carousel's pages keep drawn while people swipe through them.
namespace {

int picturesIn(const stage::DisplayObject& object)
{
    int pictures = object.renderCache() ? 1 : 0;
    if (const auto* container = dynamic_cast<const stage::Container*>(&object))
        for (const auto& child : container->children())
            pictures += picturesIn(*child);
    return pictures;
}

// How many pages hold at least one picture.
int pagesWithPictures(const HomeScreen& home)
{
    int pages = 0;
    for (const auto& view : home.momentViewRef())
        pages += picturesIn(*view) > 0;
    return pages;
}

class HomeMemoryTest : public ::testing::TestWithParam<QSize> { };

} // namespace

TEST_P(HomeMemoryTest, OnlyThePagesOnTheScreenHoldPicturesAndAPageComingBackIsDrawnAsBefore)
{
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
    app.wait(HomeApp::ARRIVAL_MS);
    const QImage first = app.app.shell.frame();
    HomeScreen& home = *app.home();

    for (const double dx : { -300, -300, -300, -300, 300, 300, 300, 300 }) {
        app.swipe(dx);
        ASSERT_TRUE(home.isSwipping());
        int mostDuringTheSlide = 0;
        while (home.isSwipping()) {
            app.wait(50);
            app.app.shell.frame();
            mostDuringTheSlide = std::max(mostDuringTheSlide, pagesWithPictures(home));
        }
        EXPECT_EQ(mostDuringTheSlide, 2) << "both pages of the slide are drawn, no other";
        app.app.shell.frame();
        for (const auto& view : home.momentViewRef())
            EXPECT_EQ(picturesIn(*view) > 0, view == home.currentAsset()) << home.assetIndex();
    }
    // Back on the first page before its card turns again: as it was first shown.
    EXPECT_EQ(app.app.shell.frame(), first);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeMemoryTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)));

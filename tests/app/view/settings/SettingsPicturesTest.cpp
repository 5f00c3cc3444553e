#include "SettingsForm.h"

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "support/PixelCount.h"

#include <QDir>

namespace {
const QDateTime kNow(QDate(2026, 12, 23), QTime(9, 30));

// The form as a person sees it at each size: the stage with the native inputs
// drawn over it where they show. Each picture is also written to
// $TMPDIR/bumblekin-settings/<state>-<size>.png for looking at.
class SettingsPicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    void start(const QString& storagePath)
    {
        app = std::make_unique<AppHarness>(kNow, GetParam(), storagePath);
        app->start();
        app->wait(3000);
        form = std::make_unique<SettingsForm>(*app);
        scale = form->scale;
    }
    QImage picture(const QString& state)
    {
        const QImage image = app->shell.screenPicture();
        const QString folder = QDir::temp().filePath("bumblekin-settings");
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QString("%1-%2x%3.png").arg(state).arg(GetParam().width()).arg(GetParam().height())));
        return image;
    }
    // Inside the Done button, left of its caption.
    QPoint doneButton() const { return form->part("doneBtn").getBounds(nullptr).topLeft().toPoint() + QPoint(40 * scale, 30 * scale); }

    QTemporaryDir storage;
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<SettingsForm> form;
    double scale = 1;
};

// Grey text pixels inside a rectangle.
int greyTextPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += nearColour(image.pixel(x, y), 0x666666);
    return count;
}
}

TEST_P(SettingsPicturesTest, FirstRunFormShowsThePromptsInTheNameBoxes)
{
    start(storage.path());
    const QImage image = picture("first-run");
    for (const char* box : { "parentNameTf", "babyNameTf" })
        EXPECT_GT(greyTextPixels(image, form->part(box).getBounds(nullptr).toRect()), 40 * scale) << box;
    EXPECT_TRUE(nearColour(image.pixel(doneButton()), 0xa5c54c));
    // The grass reaches the bottom of a screen taller than the design's.
    EXPECT_TRUE(nearColour(image.pixel(image.width() / 2, image.height() - 2), 0xa5c54c));
}

TEST_P(SettingsPicturesTest, TheMonthPickerCoversTheWholeFormBelowItsTop)
{
    start(storage.path());
    form->tap("monthTF");
    app->wait(600);
    const QImage image = picture("month-picker");
    // Where the grass was, left of the rows and in the strip right of the list.
    EXPECT_TRUE(nearColour(image.pixel(5 * scale, image.height() - 4), 0xffffff));
    EXPECT_TRUE(nearColour(image.pixel(image.width() - 2, image.height() - 4), 0xffffff));
    EXPECT_TRUE(nearColour(image.pixel(form->screen()->datePicker()->rows()[0]->getBounds(nullptr).center().toPoint() + QPoint(-150 * scale, 0)),
        0xDBF5FB));
}

// After a choice the picker fades out in one piece over the form: the strip
// right of its list no faster than the list, and the names stay pictures in the
// form below it until it has gone, instead of the system's inputs over it.
TEST_P(SettingsPicturesTest, ThePickerFadesOutEvenlyOverTheNames)
{
    start(storage.path());
    form->tap("monthTF");
    app->wait(600);
    form->tap(*form->screen()->datePicker()->rows()[4]);
    app->wait(150);
    const QImage image = picture("picker-fading");
    ASSERT_GT(form->screen()->datePicker()->alpha(), 0.2);
    ASSERT_LT(form->screen()->datePicker()->alpha(), 0.9);
    // The grass along the bottom, seen through the picker beside and under the list's right edge.
    const int y = image.height() - 4;
    const QRgb strip = image.pixel(image.width() - 3, y), list = image.pixel(image.width() - 17 * scale, y);
    EXPECT_LE(std::abs(qGreen(strip) - qGreen(list)) + std::abs(qBlue(strip) - qBlue(list)), 6)
        << std::hex << strip << " beside " << list;
    for (const char* box : { "parentNameTf", "babyNameTf" })
        EXPECT_LT(greyTextPixels(image, form->part(box).getBounds(nullptr).toRect()), 5) << box;

    app->wait(300);
    const QImage after = picture("picker-gone");
    for (const char* box : { "parentNameTf", "babyNameTf" })
        EXPECT_GT(greyTextPixels(after, form->part(box).getBounds(nullptr).toRect()), 40 * scale) << box;
}

TEST_P(SettingsPicturesTest, AnErrorDialogShowsOverTheFrozenInputs)
{
    start(storage.path());
    form->done();
    const QImage image = picture("error-dialog");
    // The parent box's prompt shows, dimmed by the tint, above the dialog.
    const QRect parentBox = form->part("parentNameTf").getBounds(nullptr).toRect();
    EXPECT_FALSE(form->screen()->parentNameInput()->nativeInput().shown());
    int dimText = 0;
    for (int y = parentBox.top(); y <= parentBox.bottom(); ++y)
        for (int x = parentBox.left(); x <= parentBox.right(); ++x)
            dimText += qGray(image.pixel(x, y)) < 25;
    EXPECT_GT(dimText, 40 * scale);
}

TEST_P(SettingsPicturesTest, ALaterVisitShowsTheStoredProfile)
{
    {
        AppHarness first(kNow, GetParam(), storage.path());
        first.start();
        ASSERT_TRUE(DataModel::applicationData->saveSettings("Ann", "Leo", "female", "8", 14, 2026));
    }
    start(storage.path());
    ViewEvent open(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::SETTINGS_SCREEN));
    EventController::getInstance().dispatchEvent(open);
    app->wait(600);
    form = std::make_unique<SettingsForm>(*app);
    const QImage image = picture("later-visit");
    const QPoint girlDot = form->screen()->asset()->child<stage::Container>(u"radioBtnGirl")->childByName(u"selected")->getBounds(nullptr).center().toPoint();
    EXPECT_TRUE(nearColour(image.pixel(girlDot), 0x00a1e2));
    EXPECT_GT(greyTextPixels(image, form->part("monthTF").getBounds(nullptr).toRect()), 40 * scale);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsPicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

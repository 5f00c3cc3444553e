// window_memory_probe swipes|tour: the app in its window in a process of its
// own, worked as a person would, printing the process's peak resident memory
// (VmHWM) along the way. The device tests run it; its figures are printed, not
// asserted.
#include "WindowApp.h"
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/menu/Menu.h"
#include "shell/qt/DeviceShell.h"
#include "support/SavedProfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// VmHWM is a high-water mark that the kernel never lowers as memory is freed, so a later reading
// includes every earlier peak, and only a rise between two readings says anything about the steps
// between them. Gives -1 when the file can't be opened or has no such line.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

void report(const char* moment)
{
    // The kernel counts in units of 1024 bytes, so 204800 prints as 200.0 MB. A failed reading of
    // -1 shows up as -0.0.
    std::printf("peak memory %s: %.1f MB\n", moment, peakResidentKb() / 1024.0);
    // Output to a pipe is buffered in blocks. Flushing here keeps the figures so far even if the
    // process dies in a later step.
    std::fflush(stdout);
}

// That many memories, all with the same photo and thumbnail in the storage's media folder.
QString memories(const QString& storage, int count)
{
    const QString folder = QDir(storage).filePath(QStringLiteral("media/activities/activity1"));
    QDir().mkpath(folder);
    QImage photo(720, 1200, QImage::Format_RGB32);
    photo.fill(QColor(0xB5EAF7));
    const QString photoPath = QDir(folder).filePath(QStringLiteral("image1.jpg"));
    const QString thumbnailPath = QDir(folder).filePath(QStringLiteral("thumbnail1.jpg"));
    photo.save(photoPath);
    photo.scaledToWidth(200).save(thumbnailPath);
    QString xml;
    // Activity ids cycle through 1 to 40, so i = 40 is activity 1 again, while session ids stay
    // unique and dates step by one minute in milliseconds. The two paths go in through a single
    // arg call, so a percent sign and digit in the first path can't be taken for a place marker.
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<completedActivity id=\"%1\" sessionId=\"%2\" date=\"%3\"><title>Activity %1</title><image>%4</image>"
                              "<thumbnail>%5</thumbnail><comment>She laughed the whole time we played this.</comment><video/>"
                              "<milestones><milestone date=\"%3\">Looks at faces</milestone></milestones></completedActivity>")
                   .arg(i % 40 + 1)
                   .arg(100000 + i)
                   .arg(1766000000000LL + i * 60000LL)
                   .arg(photoPath, thumbnailPath);
    return xml;
}

// Owns the app and its throwaway storage, and drives both from outside. openAtHome has to succeed
// before any other method is called, since it sets the m_root they all dereference.
class Probe {
public:
    explicit Probe(int memoryCount)
    {
        // The environment and the saved profile have to be in place before WindowApp is built on
        // this storage. The endpoint is on the loopback interface, so nothing sent there leaves
        // the machine.
        qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/collect");
        SavedProfile profile;
        profile.completedActivities = memories(m_storage.path(), memoryCount);
        writeSavedProfile(m_storage.path(), QDateTime::currentDateTime(), profile);
        headless::HeadlessOptions options;
        options.storageDir = m_storage.path();
        m_app = std::make_unique<WindowApp>(options);
        m_app->shell().window().resize(options.size);
        m_app->shell().show();
    }

    bool openAtHome()
    {
        if (!QTest::qWaitForWindowExposed(&m_app->shell().window()))
            return false;
        m_root = m_app->main()->viewController().get();
        // Home counts as ready once it is the only screen in the queue, nothing is sliding and the
        // menu exists. Gives up after 15 seconds.
        if (!QTest::qWaitFor([&] { return m_root && m_root->screenQueue().size() == 1 && !m_root->isMoving() && m_root->menu(); }, 15000))
            return false;
        // The first card turn is over.
        QTest::qWait(3000);
        return true;
    }

    // Drags across three quarters of the window at mid height. False when home isn't the current
    // screen, or when the card hasn't changed and come to rest within 3 seconds.
    bool swipe(bool towardsNext)
    {
        auto* home = dynamic_cast<HomeScreen*>(m_root->currentScreen().get());
        if (!home)
            return false;
        const int before = home->assetIndex();
        QWidget* window = &m_app->shell().window();
        const int y = window->height() / 2;
        const int from = towardsNext ? window->width() * 7 / 8 : window->width() / 8;
        const int to = towardsNext ? window->width() / 8 : window->width() * 7 / 8;
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(from, y));
        // Ten small moves 16 ms apart make a drag of about 160 ms rather than a jump. In a window
        // 400 wide, a swipe to the next card goes from 350 to 50 in steps of 30. Multiplying
        // before dividing makes the last move land exactly on the end point.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, QPoint(from + (to - from) * step / 10, y), 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(to, y));
        return QTest::qWaitFor([&] { return home->assetIndex() != before && !home->isSwipping(); }, 3000);
    }

    // Drops the menu down, and waits for it to fold up again by itself.
    bool openMenu()
    {
        const auto& menu = m_root->menu();
        QWidget* window = &m_app->shell().window();
        // The menu's bounds are mapped to window coordinates because the click is sent to the
        // window. It lands 10 pixels below the bar's top edge, halfway across.
        const QRectF bar = m_app->shell().window().toWindow(menu->getBounds(nullptr));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPointF(bar.center().x(), bar.top() + 10).toPoint());
        if (!QTest::qWaitFor([&] { return menu->isExpanded(); }, 3000))
            return false;
        return QTest::qWaitFor([&] { return !menu->isExpanded(); }, Menu::COLLAPSE_DELAY_MS + 3000);
    }

    // Opens a screen of the table and lets it settle; false when it did not open.
    bool open(const QString& id, std::any data = {})
    {
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(id, std::move(data)));
        EventController::getInstance().dispatchEvent(next);
        // Movement is checked straight after the dispatch, with no event loop turn between: a
        // screen that opens must already be sliding by then. If nothing moves, settle is skipped
        // and its wait saved.
        return m_root->isMoving() && settle();
    }
    bool backHome()
    {
        ViewEvent previous(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
        EventController::getInstance().dispatchEvent(previous);
        return settle();
    }

    void tour()
    {
        const QString moment = MomentType::PLAY_TIME;
        // Spelled out as a shared_ptr to ActivityData because std::any keeps the exact type it is
        // given, and a reader has to ask for that same type. Both front() calls in this method
        // need a list that isn't empty.
        const std::shared_ptr<ActivityData> activity = DataModel::activitiesForMoment(moment).front();
        const auto& memories = *DataModel::applicationData->completedActivites;
        // A screen that fails to open is printed and the tour goes on, so one failure doesn't cost
        // the figures for the rest.
        const auto visit = [&](const QString& id, std::any data = {}) {
            const bool opened = open(id, std::move(data));
            if (opened)
                std::printf("visited %s, peak memory %.1f MB\n", qPrintable(id), peakResidentKb() / 1024.0);
            else
                std::printf("did not open: %s\n", qPrintable(id));
            return opened;
        };
        const auto home = [&] {
            if (!backHome())
                std::printf("did not come back home\n");
        };
        visit(DataModel::MEMORIES_SCREEN);
        visit(DataModel::MEMORY_IMAGE_VIEWER_SCREEN, memories.front());
        home();
        for (const QString& id : { DataModel::SETTINGS_SCREEN, DataModel::ABOUT_SCREEN, DataModel::LEARN_ABOUT_NURTOLA_SCREEN, DataModel::ACTIVITY_ALL }) {
            if (visit(id))
                home();
        }
        // These five open one after another without going home between them, so the peak covers
        // the whole chain.
        visit(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), moment } });
        visit(DataModel::ACTIVITY_DESCRIPTION, activity);
        visit(DataModel::ACTIVITY_STEPS, activity);
        visit(DataModel::ACTIVITY_FUNNY_FACE, activity);
        visit(DataModel::ACTIVITY_COMPLETE, activity);
        home();
        if (visit(DataModel::WEB_SCREEN, QStringLiteral("about:blank")))
            home();
    }

private:
    // Lets the screen that came finish its slide and draw what it loads.
    bool settle()
    {
        // The extra 1.5 seconds pass even when the slide outlasts its minute, and the result tells
        // only whether the slide ended.
        const bool arrived = QTest::qWaitFor([&] { return !m_root->isMoving(); }, 60000);
        QTest::qWait(1500);
        return arrived;
    }

    // Declared before m_app so that it is destroyed after it: the app is gone before its folder is
    // deleted.
    QTemporaryDir m_storage;
    std::unique_ptr<WindowApp> m_app;
    // Not owned; valid only while m_app lives.
    ViewController* m_root = nullptr;
};

int swipes()
{
    Probe probe(3);
    if (!probe.openAtHome())
        return 1;
    report("on the home screen");
    // Each round goes four cards forward and four back, 8 swipes, so three rounds make the 24
    // reported. Later rounds retrace the first, so growth after it points to memory that isn't
    // reused.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i)
            if (!probe.swipe(true))
                return 1;
        for (int i = 0; i < 4; ++i)
            if (!probe.swipe(false))
                return 1;
    }
    report("after 24 swipes");
    if (!probe.openMenu())
        return 1;
    report("after 24 swipes and the menu");
    return 0;
}

// Exits with 1 only if home never appears. Screens that don't open show in the printed lines, not
// in the exit code.
int tour()
{
    Probe probe(5000);
    if (!probe.openAtHome())
        return 1;
    report("on the home screen with 5,000 memories");
    probe.tour();
    report("after a tour of every screen with 5,000 memories");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, as process-wide setup does.
    DeviceShell::prepareProcess();
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QLatin1String("swipes"))
        return swipes();
    if (what == QLatin1String("tour"))
        return tour();
    std::fprintf(stderr, "usage: window_memory_probe swipes|tour\n");
    return 2;
}

#pragma once

#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/memoriesscreen/MemoriesScreen.h"
#include "app/view/menu/Menu.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/display/Stage.h"
#include "support/RunningApp.h"
#include "support/SavedProfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// One memory of the user data file. With a photo, the test writes the photo and
// its thumbnail as small JPEG files where the app keeps them.
struct MemoryRecord {
    QString id = QStringLiteral("1");
    QString title = QStringLiteral("Tummy Time Hello");
    QDateTime completed {};
    QString comment {};
    // The photo's pixel size; its thumbnail is a quarter as wide and as high.
    std::optional<QSize> photo {};
    QStringList milestones {};
};

// The real app on the headless shell with a saved profile (a girl of the given
// age) and these memories, arrived on its home screen. It writes down the screen
// requests on the bus.
class MemoriesApp : public RunningApp {
public:
    explicit MemoriesApp(std::vector<MemoryRecord> memories, QSize size = QSize(480, 800), double ageDays = 49,
        const QDateTime& now = QDateTime(QDate(2026, 12, 23), QTime(9, 30)))
        : RunningApp(now, size)
        , m_memories(std::move(memories))
    {
        writeSavedProfile(storage(), now, { .ageDays = ageDays, .completedActivities = completedActivities() });
        DataModel::reset();
        startOnHomeScreen();
    }

    // Drops the menu and taps its memories button, as a parent does; the timeline has slid in then.
    MemoriesScreen* openTimeline()
    {
        auto& menu = *app.viewController()->menu();
        tap(menu.getBounds(nullptr).center());
        wait(600);
        auto menuAsset = std::dynamic_pointer_cast<stage::Container>(menu.childAt(0));
        tap(*menuAsset->childByName(u"memoriesButton"));
        wait(SLIDE_MS);
        return newest<MemoriesScreen>();
    }
    // The dialog shown, or null.
    ModalWindow* dialog() const
    {
        const auto& windows = app.viewController()->modalWindows();
        return windows.empty() ? nullptr : windows.front().get();
    }
    // Taps the open dialog's button of that label once it has come in.
    void tapDialogButton(const QString& label)
    {
        wait(SLIDE_MS);
        for (const auto& button : dialog() && dialog()->buttons() ? *dialog()->buttons() : ModalButtonList {})
            if (button->label() == label)
                return tap(*button);
        ADD_FAILURE() << "no dialog button " << label.toStdString();
    }

    QString storage() const { return app.storagePath(); }
    QString thumbnailPath(std::size_t memory) const { return mediaPath(memory, QStringLiteral("thumbnail")); }
    QString photoPath(std::size_t memory) const { return mediaPath(memory, QStringLiteral("image")); }
    QByteArray userDataFile() const
    {
        QFile file(QDir(storage()).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    QString mediaPath(std::size_t memory, const QString& kind) const
    {
        return QDir(storage()).filePath(QStringLiteral("media/activities/activity%1/%2%3.jpg").arg(m_memories[memory].id, kind).arg(100 + memory));
    }

    // The memories' elements, and the files of their photos.
    QString completedActivities() const
    {
        QString memories;
        for (std::size_t i = 0; i < m_memories.size(); ++i) {
            const MemoryRecord& m = m_memories[i];
            QString image, thumbnail;
            if (m.photo) {
                const QColor colour = QColor::fromHsv(static_cast<int>(i * 47 % 360), 120, 230);
                QDir().mkpath(QFileInfo(photoPath(i)).path());
                writeJpeg(photoPath(i), *m.photo, colour);
                writeJpeg(thumbnailPath(i), *m.photo / 4, colour);
                image = photoPath(i);
                thumbnail = thumbnailPath(i);
            }
            QString milestones;
            for (const QString& milestone : m.milestones)
                milestones += QStringLiteral("<milestone date=\"%1\">%2</milestone>").arg(m.completed.toMSecsSinceEpoch()).arg(milestone.toHtmlEscaped());
            const QString title = QStringLiteral("<p class=\"activityDescHeading\">%1</p>").arg(m.title);
            memories += QStringLiteral("<completedActivity id=\"%1\" sessionId=\"%2\" date=\"%3\"><title>%4</title><image>%5</image>"
                                       "<thumbnail>%6</thumbnail><comment>%7</comment><video/><milestones>%8</milestones></completedActivity>")
                            .arg(m.id)
                            .arg(100 + i)
                            .arg(m.completed.toMSecsSinceEpoch())
                            .arg(title.toHtmlEscaped(), image.toHtmlEscaped(), thumbnail.toHtmlEscaped(), m.comment.toHtmlEscaped(), milestones);
        }
        return memories;
    }
    static void writeJpeg(const QString& path, QSize size, const QColor& colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "JPG");
    }

    std::vector<MemoryRecord> m_memories;
};

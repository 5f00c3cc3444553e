#pragma once

#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/AppTime.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

// What an earlier run left in App-data.xml: the profile, the prompt counters and
// how many memories. A start raises totalUses by one before the prompts read it.
struct UserFile {
    bool firstRun = false;
    int totalUses = 1;
    bool alreadyRated = true;
    int noThanksCounter = 0;
    double ageDays = 49;
    QString babyGender = QStringLiteral("female");
    // Days since the survey's waiting period began; none: an empty element.
    std::optional<int> surveyDays = std::nullopt;
    int tapInCount = 0;
    int memories = 0;
};

// The real app on the headless shell, started on a storage folder that
// outlives it (so a test can start the app again on the same data), with
// every dialog and screen request written down.
class PromptApp {
public:
    static inline const QDateTime NOW = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
    // The splash has ended and the first screen has slid in.
    static constexpr double ARRIVED_MS = 2600;

    explicit PromptApp(const QString& storage, QSize size = QSize(480, 800), const QDateTime& now = NOW)
        : app(now, size, storage)
    {
        DataModel::reset();
        auto& bus = EventController::getInstance();
        m_dialogs = bus.on<ViewEvent>(ViewEvent::DISPLAY_MODAL_WINDOW, [this](ViewEvent& e) {
            if (const auto* window = std::any_cast<std::shared_ptr<ModalWindow>>(&e.data))
                m_windows.push_back(*window);
        });
        m_requests = bus.on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [this](ViewEvent& e) {
            const auto* request = std::any_cast<ScreenEventData>(&e.data);
            const auto* url = request ? std::any_cast<QString>(&request->data) : nullptr;
            requests << (request ? request->id + (url ? QLatin1Char(' ') + *url : QString()) : QStringLiteral("?"));
        });
    }

    static void write(const QString& storage, const UserFile& file, const QDateTime& now = NOW)
    {
        const qint64 birthday = now.toMSecsSinceEpoch() - static_cast<qint64>(file.ageDays * 86400000.0);
        QString memories;
        for (int i = 0; i < file.memories; ++i)
            memories += QStringLiteral("<completedActivity id=\"%1\" sessionId=\"%1\" date=\"%2\"><title>Tummy Time</title><image/><thumbnail/>"
                                       "<comment/><video/><milestones/></completedActivity>")
                            .arg(i + 1)
                            .arg(now.toMSecsSinceEpoch() - (i + 1) * 86400000LL);
        const QString start = file.surveyDays ? AppTime::toDateText(now.addDays(-*file.surveyDays)) : QString();
        const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        QFile out(QDir(storage).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("<App-data><firstRun>%1</firstRun><totalUses>%2</totalUses><parentName>Sam</parentName>"
                                 "<babyName>Mia</babyName><babyGender>%3</babyGender><birthday>%4</birthday>"
                                 "<alreadyRated>%5</alreadyRated><noThanksCounter>%6</noThanksCounter>"
                                 "<dayCountStartDate>%7</dayCountStartDate><tapInCount>%8</tapInCount>"
                                 "<completedActivities>%9</completedActivities></App-data>")
                      .arg(flag(file.firstRun))
                      .arg(file.totalUses)
                      .arg(file.babyGender)
                      .arg(birthday)
                      .arg(flag(file.alreadyRated))
                      .arg(file.noThanksCounter)
                      .arg(start)
                      .arg(file.tapInCount)
                      .arg(memories)
                      .toUtf8());
    }

    // Starts and lets the first screen arrive.
    void start()
    {
        app.start();
        app.wait(ARRIVED_MS);
    }
    void wait(double ms) { app.wait(ms); }

    static QString describe(const ModalWindow& window)
    {
        const auto text = [](const std::shared_ptr<stage::TextField>& field) { return field ? field->text() : QString(); };
        return text(window.headerField()) + " | " + text(window.bodyField());
    }
    // Every dialog shown since the start (or the last clear), as "header | body".
    QStringList dialogs() const
    {
        QStringList shown;
        for (const auto& window : m_windows)
            shown << describe(*window);
        return shown;
    }
    void clearDialogs() { m_windows.clear(); }
    // The dialog on the screen now, or "" when none is.
    QString shown() const
    {
        const auto& windows = app.viewController()->modalWindows();
        return windows.empty() ? QString() : describe(*windows.front());
    }
    const ModalWindow* window() const
    {
        const auto& windows = app.viewController()->modalWindows();
        return windows.empty() ? nullptr : windows.front().get();
    }

    // Taps the open dialog's button of that label, as a person would, once it has settled.
    void tapButton(const QString& label)
    {
        const ModalWindow* open = window();
        ASSERT_TRUE(open) << "no dialog to tap " << label.toStdString();
        wait(600);
        const auto& buttons = *open->buttons();
        const auto button = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b->label() == label; });
        ASSERT_NE(button, buttons.end()) << label.toStdString();
        const QPointF at = (*button)->getBounds(nullptr).center();
        EXPECT_TRUE(QRectF(QPointF(), app.shell.stage().fullScreenSize()).contains(at));
        app.shell.stage().pointerPress(at);
        wait(1000.0 / 60);
        app.shell.stage().pointerRelease(at);
    }
    QStringList buttonLabels() const
    {
        QStringList labels;
        if (const ModalWindow* open = window())
            for (const auto& button : *open->buttons())
                labels << button->label();
        return labels;
    }

    QString savedElement(const char* name) const
    {
        QFile file(QDir(stage::Platform::storageFolder()).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), bytes.size()))
            return QStringLiteral("<unparseable>");
        return QString::fromUtf8(doc.child("App-data").child(name).text().get());
    }

    AppHarness app;
    QStringList requests;

private:
    // Laid out by the root view as they are shown: their texts are read afterwards.
    std::vector<std::shared_ptr<ModalWindow>> m_windows;
    stage::Subscription m_dialogs;
    stage::Subscription m_requests;
};

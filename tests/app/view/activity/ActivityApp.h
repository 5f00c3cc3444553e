#pragma once

#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"
#include "support/RunningApp.h"
#include "support/SavedProfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <vector>

// One activity of a made-up catalogue; the texts are markup as the catalogue holds them.
struct CatalogueEntry {
    QString id;
    QString momentType = QStringLiteral("play time");
    QString ageGroup = QStringLiteral("0-3 months");
    QString title = QStringLiteral("<p class=\"activityDescHeading\">Tummy Time</p>");
    QString description = QStringLiteral("<p class=\"activityDescStyle\">Lie face to face with her/him.</p>");
    QString fact = QStringLiteral("<p class=\"activityDescFactHeader\">How this helps<br/></p><p class=\"activityDescFactBody\">It builds her/his neck.</p>");
    QString learn = QStringLiteral("<p class=\"activityDescLearnHeader\">Nurtola&#174; and your baby</p><p class=\"activityDescLearnBody\">Feeding is a close moment for her/him.</p>");
    QString skills = QStringLiteral("<span class=\"activityDescSkillsBody\">Motor skills, she/he bonds</span>");
};

// A title in the catalogue's markup.
inline QString catalogueTitle(const QString& title)
{
    return QStringLiteral("<p class=\"activityDescHeading\">%1</p>").arg(title);
}

// An activity of one moment and age group, titled in the catalogue's markup.
inline CatalogueEntry catalogueEntry(const QString& id, const QString& moment, const QString& age,
    const QString& title = QStringLiteral("Tickle her/his toes"))
{
    CatalogueEntry e;
    e.id = id;
    e.momentType = moment;
    e.ageGroup = age;
    e.title = catalogueTitle(title);
    return e;
}

// The real app on the headless shell with a saved profile (a girl of the given age),
// optionally on a catalogue of its own, arrived on its home screen. It writes down
// the screen requests on the bus.
class ActivityApp : public RunningApp {
public:
    explicit ActivityApp(double ageDays = 49, QSize size = QSize(480, 800), std::optional<std::vector<CatalogueEntry>> catalogue = std::nullopt,
        const QDateTime& now = QDateTime(QDate(2026, 12, 23), QTime(9, 30)))
        : RunningApp(now, size)
    {
        writeSavedProfile(app.storagePath(), now, { .ageDays = ageDays });
        if (catalogue) {
            writeCatalogue(*catalogue);
            stage::Platform::setInstallFolder(m_install.path());
        }
        DataModel::reset();
        startOnHomeScreen();
    }

    // The camera controller lives for the whole process: the run's photos go with the app.
    ~ActivityApp()
    {
        CameraController::getInstance().purgeSnapshots();
        CameraController::getInstance().purgeThumbnails();
    }

    void request(const QString& id, std::any data)
    {
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(id, std::move(data)));
        EventController::getInstance().dispatchEvent(next);
    }
    // Press, move dy in frame steps of at most 10 pixels, hold still for a few
    // frames (so the list does not glide on), release where the finger went.
    void drag(QPointF from, double dy)
    {
        surface().pointerPress(from);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(dy) / 10)));
        for (int i = 1; i <= steps; ++i) {
            wait(1000.0 / 60);
            surface().pointerMove(from + QPointF(0, dy * i / steps));
        }
        wait(5 * 1000.0 / 60);
        surface().pointerRelease(from + QPointF(0, dy));
    }
    std::shared_ptr<ActivityData> activity(const QString& id) const
    {
        for (const auto& a : DataModel::configurationData->activities)
            if (a->id == id)
                return a;
        return nullptr;
    }

private:
    void writeCatalogue(const std::vector<CatalogueEntry>& entries)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<App-config>\n");
        const auto cdata = [](const QString& text) { return QStringLiteral("<![CDATA[%1]]>").arg(text); };
        for (const CatalogueEntry& e : entries) {
            xml += QStringLiteral("<activity id=\"%1\" applet=\"false\"><momentType>%2</momentType><ageGroup>%3</ageGroup>"
                                  "<title>%4</title><description>%5</description><fact>%6</fact><learn>%7</learn><skills>%8</skills>"
                                  "<milestones><milestone>Smiles</milestone></milestones><steps><step>Lie down.</step></steps></activity>\n")
                       .arg(e.id, cdata(e.momentType), e.ageGroup, cdata(e.title), cdata(e.description), cdata(e.fact), cdata(e.learn), cdata(e.skills));
        }
        xml += QStringLiteral("</App-config>\n");
        QFile file(QDir(m_install.path()).filePath(DataModel::CONFIGURATION_FILE_PATH));
        file.open(QIODevice::WriteOnly);
        file.write(xml.toUtf8());
    }

    QTemporaryDir m_install;
};

/*
 * Checks how ConfigurationData turns XML into activities and how it reports what it refuses. The
 * first tests call parse directly on bytes in memory; the later ones call load, which reads
 * App-config.xml from the installation folder and announces success on the event bus. Failures are
 * read back through loadError, and the same object can be parsed into again after a refusal.
 */
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/data/ConfigurationData.h"
#include "stage/platform/XmlReader.h"
#include "support/AppTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The three activities differ on purpose in what they leave out: the first has two milestones and
// three steps, the second has no applet attribute, steps or milestones, and the third has an
// applet value that is neither "true" nor "false".
const char* kCatalogue = R"(<App-config>
  <activity id="1" applet="false">
    <momentType><![CDATA[play time]]></momentType>
    <ageGroup>0-3 months</ageGroup>
    <title><![CDATA[<p class="activityDescHeading">Tummy time</p>]]></title>
    <description><![CDATA[<p class="activityDescStyle">Lay her/him down.</p>]]></description>
    <steps><step><![CDATA[One]]></step><step><![CDATA[Two]]></step><step><![CDATA[Three]]></step></steps>
    <milestones><milestone>Lifts her/his head</milestone><milestone>Pushes up</milestone></milestones>
  </activity>
  <activity id="2">
    <momentType><![CDATA[fresh air]]></momentType>
    <ageGroup>3-6 months</ageGroup>
    <title><![CDATA[<p class="activityDescHeading">Funny faces &#174;</p>]]></title>
  </activity>
  <activity id="3" applet="no">
    <momentType>bath time</momentType>
  </activity>
</App-config>)";
}

TEST(ConfigurationData, ParsesFieldsWithMarkupKeptAndAppletRule)
{
    ConfigurationData data;
    ASSERT_TRUE(data.parse(kCatalogue));
    ASSERT_EQ(data.activities.size(), 3u);
    const auto& first = *data.activities[0];
    EXPECT_EQ(first.id, "1");
    EXPECT_FALSE(first.isApplet);
    EXPECT_EQ(first.momentType, "play time");
    EXPECT_EQ(first.title, "<p class=\"activityDescHeading\">Tummy time</p>");
    EXPECT_EQ(first.steps, (QStringList { "One", "Two", "Three" }));
    EXPECT_EQ(first.milestones, (QStringList { "Lifts her/his head", "Pushes up" }));
    // The fact element is absent from the first activity, and a missing text element reads as an
    // empty string.
    EXPECT_EQ(first.fact, "");
    const auto& second = *data.activities[1];
    EXPECT_TRUE(second.isApplet); // no applet attribute
    EXPECT_TRUE(second.milestones.isEmpty());
    EXPECT_TRUE(second.steps.isEmpty());
    EXPECT_TRUE(second.title.contains("&#174;")); // left for the text renderer
    EXPECT_TRUE(data.activities[2]->isApplet); // anything but "false"
}

TEST(ConfigurationData, RefusesMalformedAndForeignDocuments)
{
    ConfigurationData data;
    EXPECT_FALSE(data.parse("<App-config><activity id=\"1\">"));
    EXPECT_TRUE(data.loadError().contains("not well-formed"));
    EXPECT_FALSE(data.parse("<catalogue/>"));
    EXPECT_TRUE(data.loadError().contains("root"));
}

TEST(ConfigurationData, RefusesDocumentsBeyondTheReadersLimits)
{
    const QByteArray activity = "<activity id=\"1\"><title>";
    // The tags are balanced, so the document is well-formed and the nesting alone must cause the
    // refusal: 10000 levels against a limit of 64.
    const QByteArray deep = "<App-config>" + activity + QByteArray("<b>").repeated(10000) + QByteArray("</b>").repeated(10000) + "</title></activity></App-config>";
    // The padding by itself is kMaxBytes long, so the tags around it push the document over the
    // limit.
    const QByteArray large = "<App-config>" + activity + QByteArray(stage::XmlReader::kMaxBytes, ' ') + "</title></activity></App-config>";
    ConfigurationData data;
    EXPECT_FALSE(data.parse(deep));
    EXPECT_TRUE(data.loadError().contains("deeper than 64")) << data.loadError().toStdString();
    EXPECT_FALSE(data.parse(large));
    EXPECT_TRUE(data.loadError().contains("larger than")) << data.loadError().toStdString();
    // Neither refusal may leave a partly read activity behind.
    EXPECT_TRUE(data.activities.empty());
}

TEST(ConfigurationData, LoadAnnouncesReadyOnlyForAGoodFile)
{
    AppTestEnvironment env;
    QTemporaryDir install;
    stage::Platform::setInstallFolder(install.path());
    int ready = 0;
    auto sub = EventController::getInstance().on(ApplicationEvent::CONFIGURATION_DATA_READY, [&](stage::Event&) { ++ready; });

    // The installation folder is still empty here, so this load finds no file: it must set an
    // error and stay silent on the bus.
    ConfigurationData missing;
    missing.load();
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(missing.loadError().isEmpty());

    QFile file(QDir(install.path()).filePath("App-config.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kCatalogue);
    // Closing flushes the buffered bytes, which load needs because it reads the file through a
    // handle of its own.
    file.close();
    ConfigurationData good;
    good.load();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(good.activities.size(), 3u);
}

TEST(ConfigurationData, ShippedCatalogueLoads)
{
    AppTestEnvironment env;
    ConfigurationData shipped;
    shipped.load();
    if (!QFile::exists(QDir(stage::Platform::installFolder()).filePath("App-config.xml")))
        GTEST_SKIP() << "no catalogue in the installation folder yet";
    ASSERT_TRUE(shipped.loadError().isEmpty()) << shipped.loadError().toStdString();
    // A lower bound, so activities can be added to the catalogue without touching this test.
    EXPECT_GE(shipped.activities.size(), 48u);
}

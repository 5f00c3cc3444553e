/*
 * Generates a synthetic activity catalogue as XML, either as bytes for a parser or as an
 * App-config.xml file in a folder. The text depends only on the requested count, so equal counts
 * give identical catalogues.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A catalogue of that many activities, spread over the four moments and the
// three age groups, each with the texts, a milestone and three steps.
inline QByteArray catalogueText(int activities)
{
    static const char* const moments[] = { "play time", "fresh air", "bath time", "quiet time" };
    static const char* const ages[] = { "0-3 months", "3-6 months", "6-12 months" };
    QString xml = "<App-config>\n";
    // Ids start at 1. The moment repeats every 4 and the age every 3, so all 12 pairings come
    // round once per 12 activities: activity 1 is fresh air at 3-6 months, activity 12 play time
    // at 0-3 months. A count of 0 leaves an empty App-config element.
    for (int i = 1; i <= activities; ++i) {
        xml += QString(R"(<activity id="%1" applet="false"><momentType><![CDATA[%2]]></momentType><ageGroup>%3</ageGroup>
<title><![CDATA[<p class="activityDescHeading">Activity %1</p>]]></title>
<description><![CDATA[<p class="activityDescStyle">Lay her/him on a soft blanket and talk about what she/he sees.</p>]]></description>
<fact><![CDATA[<p class="activityDescFactHeader">How this helps<br/></p><p class="activityDescFactBody">Faces are the first thing babies love to look at.</p>]]></fact>
<learn><![CDATA[<p class="activityDescLearnHeader">Nurtola</p><p class="activityDescLearnBody">Feeding and growth.</p>]]></learn>
<skills><![CDATA[<span class="activityDescSkillsBody">Bonding, Vision</span>]]></skills>
<milestones><milestone>Looks at faces</milestone></milestones>
<steps><step><![CDATA[One]]></step><step><![CDATA[Two]]></step><step><![CDATA[Three]]></step></steps></activity>
)")
                   .arg(i)
                   .arg(moments[i % 4])
                   .arg(ages[i % 3]);
    }
    xml += "</App-config>\n";
    return xml.toUtf8();
}

inline void writeCatalogue(const QString& folder, int activities)
{
    // The folder must already exist, since QFile does not create it; an earlier catalogue there is
    // overwritten.
    QFile f(QDir(folder).filePath("App-config.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(catalogueText(activities));
}

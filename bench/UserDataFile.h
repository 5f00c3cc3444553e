/*
 * Writes an App-data.xml with one fixed profile and a chosen number of generated memories,
 * replacing such a file if the folder has one. The text depends on the count alone, so equal
 * counts give equal files.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A user data file with a saved profile and that many memories, each with its
// photo paths, a memory text and a milestone.
inline void writeUserData(const QString& folder, int memories)
{
    QString xml = "<App-data><firstRun>false</firstRun><totalUses>3</totalUses><parentName>Ann</parentName><babyName>Leo</babyName>"
                  "<babyGender>male</babyGender><birthday>1766000000000</birthday><alreadyRated>true</alreadyRated>"
                  "<noThanksCounter>0</noThanksCounter><dayCountStartDate/><tapInCount>0</tapInCount><completedActivities>\n";
    // A count of zero still leaves a well-formed file with an empty list.
    for (int i = 0; i < memories; ++i) {
        // The title is markup kept as escaped text. Ids repeat after 1000 while session and date
        // go on: i = 1000 gives id 1, session 101000 and date 1766060000000.
        xml += QString(R"(<completedActivity id="%1" sessionId="%2" date="%3"><title>&lt;p class="activityDescHeading"&gt;Activity %1&lt;/p&gt;</title>
<image>/data/media/activities/activity%1/photo%2.jpg</image><thumbnail>/data/media/activities/activity%1/thumb%2.jpg</thumbnail>
<comment>She laughed the whole time we played this.</comment><video/><milestones><milestone date="%3">Looks at faces</milestone></milestones></completedActivity>
)")
                   .arg(i % 1000 + 1)
                   .arg(100000 + i)
                   .arg(1766000000000LL + i * 60000LL);
    }
    xml += "</completedActivities></App-data>\n";
    QFile f(QDir(folder).filePath("App-data.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
}

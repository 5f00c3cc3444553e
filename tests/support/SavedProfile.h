#pragma once

#include "app/model/DataModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

// A profile saved by an earlier run: the splash then gives way to the home screen.
struct SavedProfile {
    QString babyName = QStringLiteral("Mia");
    double ageDays = 49;
    QString babyGender = QStringLiteral("female");
    // The memories, as completedActivity elements; none by default.
    QString completedActivities {};
};

// Writes App-data.xml with that profile into a storage folder.
inline void writeSavedProfile(const QString& storagePath, const QDateTime& now, const SavedProfile& profile = {})
{
    const qint64 birthday = now.toMSecsSinceEpoch() - static_cast<qint64>(profile.ageDays * 86400000.0);
    QFile file(QDir(storagePath).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<App-data><firstRun>false</firstRun><totalUses>2</totalUses><parentName>Sam</parentName>"
                              "<babyName>%1</babyName><babyGender>%2</babyGender><birthday>%3</birthday>"
                              "<alreadyRated>true</alreadyRated><noThanksCounter>0</noThanksCounter>"
                              "<dayCountStartDate></dayCountStartDate><tapInCount></tapInCount><completedActivities>%4</completedActivities></App-data>")
                   .arg(profile.babyName.toHtmlEscaped(), profile.babyGender.toHtmlEscaped())
                   .arg(birthday)
                   .arg(profile.completedActivities)
                   .toUtf8());
}

#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One catalogue activity. The catalogue's records are shared by every screen of
// a run; the screen that opens an activity writes the run's sessionId into it.
struct ActivityData {
    QString id;
    QString sessionId;
    bool isApplet = false;
    QString momentType;
    QString ageGroup;
    QString title;
    QString description;
    QString fact;
    QString learn;
    QStringList steps;
    QString skills;
    QStringList milestones;
};

using ActivityDataList = std::vector<std::shared_ptr<ActivityData>>;

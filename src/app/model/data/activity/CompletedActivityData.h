#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pugi {
class xml_node;
}

// One completed activity: a memory.
struct CompletedActivityData {
    QString id;
    QString sessionId;
    QString title;
    double dateCompleted = 0;
    QString comment;
    QString imageAssetPath;
    QString thumbnailAssetPath;
    QString videoAssetPath;
    // None when no milestone was ticked.
    std::optional<QStringList> milestones;

    bool isMilestone() const { return milestones && !milestones->isEmpty(); }
    // The record as a completedActivity element; milestoneDate stamps each milestone.
    QString toXML(double milestoneDate) const;
    // Appends the completedActivity element to parent.
    void appendTo(pugi::xml_node& parent, double milestoneDate) const;
};

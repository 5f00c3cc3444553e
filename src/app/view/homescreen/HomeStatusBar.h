#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/text/Forward.h"

#include <memory>

// The strip along the bottom of the home screen: a heart with the number of
// completed activities (a tap on it asks for the achievement message) and a
// line with the baby's name and age in weeks, kept against the right edge.
class HomeStatusBar : public stage::Sprite {
public:
    HomeStatusBar();
    ~HomeStatusBar() override;

    // Markup for the heart's label; replaces what it shows, made smaller when it is wider
    // than the badge. Ignored before the bar is built.
    void setAchievementCopy(const QString& markup);
    // The inner markup of the name-and-age line; the bar wraps it in its paragraph
    // and aligns the line again. Ignored before the bar is built.
    void setBabeNameLabelCopy(const QString& markup);
    // The line for this baby: a name too long for the room between the heart and the
    // right edge is cut, at a whole character, and ends in an ellipsis, so the line
    // keeps its right edge and its age. Ignored before the bar is built.
    void setNameAndAge(const QString& babyName, int weeks);
    void dispose();

    // "<name> is <span>W</span> week(s) old", the name escaped for markup.
    static QString nameAndAgeCopy(const QString& babyName, int weeks);
    // The heart label's paragraph for a count of completed activities.
    static QString heartCopy(int completedActivities);

    // Null until built and after dispose.
    const std::shared_ptr<stage::Sprite>& achivementBtn() const { return _achievementHeartAsset; }
    const std::shared_ptr<stage::TextField>& activitiesCountLabel() const { return _heartAssetActivitiesCountLabel; }
    const std::shared_ptr<stage::TextField>& babeNameLabel() const { return _babyNameTF; }

protected:
    // Builds the view.
    void onFirstAddedToStage() override;

private:
    void alignNameLabel();
    bool nameLineFits() const;

    std::shared_ptr<stage::MovieClip> _asset;
    std::shared_ptr<stage::Sprite> _achievementHeartAsset;
    std::shared_ptr<stage::TextField> _heartAssetActivitiesCountLabel;
    std::shared_ptr<stage::TextField> _babyNameTF;
    std::shared_ptr<stage::DisplayObject> m_background;
    double padding = 14;
    // The count's box in the heart as drawn: a shrunk count stays centred on its middle.
    QPointF m_heartCountCentre;
    double m_heartCountBoxWidth = 0;
    // How wide the name line may grow: from the heart's right plus padding to padding before the edge.
    double m_nameLineRoom = 0;

    stage::Subscription m_heartTap;
};

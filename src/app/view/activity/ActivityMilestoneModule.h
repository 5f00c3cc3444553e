#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <QString>
#include <memory>

// The box a parent ticks when the baby reached a milestone of the activity.
// Built at once; each tap on the box switches it between empty and ticked.
class ActivityMilestoneModule : public stage::Sprite {
public:
    static inline const QString TRACKING_CATEGORY = QStringLiteral("Generic Activity");
    static inline const QString TRACKING_ACTION = QStringLiteral("Activity Possible Milestone");

    explicit ActivityMilestoneModule(QString milestoneText);
    ~ActivityMilestoneModule() override;

    bool isChecked() const { return _isCheckboxChecked; }
    const QString& milestone() const { return _milestoneText; }
    // Removes the tap handler and the asset; the box no longer answers.
    void dispose();

    // Null after dispose.
    const std::shared_ptr<stage::MovieClip>& asset() const { return m_asset; }
    const std::shared_ptr<stage::Container>& checkbox() const { return m_checkbox; }

private:
    void toggle();
    void showTicked(bool ticked);

    QString _milestoneText;
    bool _isCheckboxChecked = false;
    std::shared_ptr<stage::MovieClip> m_asset;
    std::shared_ptr<stage::Container> m_checkbox;
    stage::Subscription m_checkboxTap;
};

/*
 * Puts a milestone's text and its tick box on the display and tracks the moment the box gets
 * ticked. The constructor looks up the parts of the asset and wires the tap; from then on toggle
 * flips the flag and showTicked brings the art in line with it.
 */
#include "app/view/activity/ActivityMilestoneModule.h"

#include "app/Main.h"
#include "app/util/TrackingManager.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

ActivityMilestoneModule::ActivityMilestoneModule(QString milestoneText)
    : _milestoneText(std::move(milestoneText))
{
    setClassName(QStringLiteral("ActivityMilestoneModule"));
    m_asset = addChild(stage::AssetLibrary::create(QStringLiteral("MilestoneBgAsset")));
    m_asset->setScale(Main::appScale);
    if (auto copy = m_asset->child<stage::TextField>(u"milestoneCopy"))
        copy->setText(_milestoneText);
    m_checkbox = m_asset->child<stage::Container>(u"checkbox");
    // Art without a checkbox still shows its text. No tap is wired then, so toggle and showTicked,
    // which use m_checkbox unchecked, are not reached.
    if (!m_checkbox)
        return;
    showTicked(false);
    m_checkboxTap = m_checkbox->on(stage::Events::Tap, [this](stage::Event&) { toggle(); });
}

ActivityMilestoneModule::~ActivityMilestoneModule() = default;

void ActivityMilestoneModule::toggle()
{
    _isCheckboxChecked = !_isCheckboxChecked;
    showTicked(_isCheckboxChecked);
    // Only reaching a milestone is reported, not taking it back.
    if (_isCheckboxChecked)
        TrackingManager::getInstance().track(TRACKING_CATEGORY, TRACKING_ACTION);
}

// The two marks are separate children with opposite visibility; either may be absent from the art.
void ActivityMilestoneModule::showTicked(bool ticked)
{
    if (auto tick = m_checkbox->childByName(u"checkedCheckbox"))
        tick->setVisible(ticked);
    if (auto empty = m_checkbox->childByName(u"disabledCheckbox"))
        empty->setVisible(!ticked);
}

void ActivityMilestoneModule::dispose()
{
    m_checkboxTap.reset();
    m_checkbox.reset();
    if (m_asset)
        removeChild(m_asset.get());
    m_asset.reset();
}

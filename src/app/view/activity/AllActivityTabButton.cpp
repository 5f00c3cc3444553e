/*
 * Lays out the age-group tabs in a row and moves the selection between them. Taps and user data
 * saves both end in onTabTap, which announces the index first and changes the look afterwards. The
 * constructor selects through the same path, but no listener can be on the new object yet, so an
 * owner learns the initial tab from selectedIndex().
 */
#include "app/view/activity/AllActivityTabButton.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/activity/AgeGroup.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

#include <QStringList>

namespace {
const QStringList& tabLabels()
{
    static const QStringList labels { QStringLiteral("0-3 Months"), QStringLiteral("3-6 Months"), QStringLiteral("6-12 Months") };
    return labels;
}
}

AllActivityTabButton::AllActivityTabButton()
{
    setClassName(QStringLiteral("AllActivityTabButton"));
    double x = 0;
    for (int i = 0; i < tabLabels().size(); ++i) {
        auto tab = addChild(stage::AssetLibrary::create(QStringLiteral("TabButtonAsset")));
        tab->setScale(Main::appScale);
        tab->setMouseChildren(false);
        tab->setX(x);
        // Each tab starts at the right edge of the one before: scaled tabs 200 wide stand at 0,
        // 200 and 400.
        x = tab->x() + tab->width();
        auto label = tab->child<stage::TextField>(u"label");
        label->setText(tabLabels()[i]);
        m_tabs.push_back(tab);
        m_labels.push_back(label);
    }
    // The first tab starts as the selected one; the age group's is selected below.
    m_labels[0]->setTextColor(SELECTED_LABEL_COLOR);
    // onTabTap uses m_selectedState without a null check, so it must be set before the first call.
    // This choice also stands when the age group matches no tab.
    m_selectedState = m_tabs[0]->child<stage::DisplayObject>(u"selectedState");
    m_selectedState->setVisible(false);

    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i)
        m_tabTaps.push_back(m_tabs[i]->on(stage::Events::Tap, [this, i](stage::Event&) { onTabTap(i); }));
    m_userDataSaved = EventController::getInstance().on(ApplicationEvent::USER_DATA_SAVED, [this](stage::Event&) { selectAgeGroup(); });
    selectAgeGroup();
}

AllActivityTabButton::~AllActivityTabButton() = default;

int AllActivityTabButton::tabIndex(const QString& ageGroup)
{
    // The order must match tabLabels(), because the position found here is used as the tab's
    // index.
    static const QStringList groups { AgeGroup::ZERO_TO_THREE_MONTHS, AgeGroup::THREE_TO_SIX_MONTHS, AgeGroup::SIX_TO_TWELVE_MONTHS };
    return static_cast<int>(groups.indexOf(ageGroup));
}

void AllActivityTabButton::selectAgeGroup()
{
    // An age group without a tab gives -1 and leaves the selection as it is, with no event sent.
    const int index = tabIndex(DataModel::ageGroup);
    if (index >= 0)
        onTabTap(index);
}

void AllActivityTabButton::onTabTap(int index)
{
    ViewEvent clicked(ViewEvent::ALL_ACTIVITY_TAB_BUTTON_CLICKED, index);
    dispatchEvent(clicked);
    // The owner may have taken the bar apart on hearing it.
    if (m_tabs.empty())
        return;
    // The old tab is restored before the new one is hidden. When the selected tab is tapped again
    // both are the same element, and this order leaves it hidden.
    m_selectedState->setVisible(true);
    m_selectedState = m_tabs[index]->child<stage::DisplayObject>(u"selectedState");
    m_selectedState->setVisible(false);
    m_selectedIndex = index;
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i)
        m_labels[i]->setTextColor(i == index ? SELECTED_LABEL_COLOR : LABEL_COLOR);
}

void AllActivityTabButton::dispose()
{
    m_userDataSaved.reset();
    m_tabTaps.clear();
    removeChildren();
    // The empty vector is what onTabTap checks after its event, in case a listener called dispose.
    m_tabs.clear();
    m_labels.clear();
    m_selectedState.reset();
}

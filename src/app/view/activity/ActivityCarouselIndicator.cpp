/*
 * Shows the step dots from one asset in which the dots can carry a "selected" mark, and singles
 * out the current step by hiding the marks of the others.
 */
#include "app/view/activity/ActivityCarouselIndicator.h"

#include "app/Main.h"
#include "stage/assets/AssetLibrary.h"

ActivityCarouselIndicator::ActivityCarouselIndicator(int step)
    : m_step(step)
{
    setClassName(QStringLiteral("ActivityCarouselIndicator"));
    m_asset = addChild(stage::AssetLibrary::create(QStringLiteral("ActivityCarouselAsset")));
    m_asset->setScale(Main::appScale);
    if (step < 1 || step > 3)
        return;
    // For step 2 this hides the marks of step1 and step3; a dot or mark the asset lacks is passed
    // over.
    for (int other = 1; other <= 3; ++other) {
        if (other == step)
            continue;
        if (auto dot = m_asset->child<stage::Container>(QStringLiteral("step%1").arg(other)))
            if (auto mark = dot->childByName(u"selected"))
                mark->setVisible(false);
    }
}

ActivityCarouselIndicator::~ActivityCarouselIndicator() = default;

void ActivityCarouselIndicator::dispose()
{
    if (m_asset)
        removeChild(m_asset.get());
    m_asset.reset();
}

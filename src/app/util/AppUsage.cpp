/*
 * Listens for the stage's Activate event and, on each one, raises the tap-in count in the loaded
 * user data and saves it. Until dayCount reaches daysToWaitToShowReview, or with no user data
 * loaded, an activation is logged but not counted.
 */
#include "app/util/AppUsage.h"

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppLog.h"
#include "stage/display/Stage.h"

void AppUsage::initAppUsage()
{
    if (stage::Stage* stage = stage::Stage::instance())
        initAppUsage(*stage);
    else
        stage::Log::debug(appLog(), QStringLiteral("AppUsage: no stage to count activations on"));
}

void AppUsage::initAppUsage(stage::Stage& stage)
{
    s_activation = stage.on(stage::Events::Activate, [](stage::Event&) { activated(); });
}

void AppUsage::activated()
{
    stage::Log::debug(appLog(), QStringLiteral("open"));
    const auto& data = DataModel::applicationData;
    if (data && data->dayCount >= data->daysToWaitToShowReview) {
        data->tapInCount += 1;
        data->saveTapIn();
    }
}

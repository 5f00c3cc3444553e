// The catalogue of 1,000 activities at start-up: its parse, and the filters
// that make the home screen's groups and a moment's list.
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "CatalogueFile.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kActivities = 1000;

// The catalogue loaded as the app holds it, for as long as a benchmark runs.
class LoadedCatalogue {
public:
    LoadedCatalogue()
    {
        DataModel::reset();
        DataModel::configurationData = std::make_shared<ConfigurationData>();
        DataModel::configurationData->parse(catalogueText(kActivities));
    }
    ~LoadedCatalogue()
    {
        DataModel::configurationData.reset();
        DataModel::reset();
    }
    LoadedCatalogue(const LoadedCatalogue&) = delete;
    LoadedCatalogue& operator=(const LoadedCatalogue&) = delete;
};

void BM_CatalogueParse(benchmark::State& state)
{
    const QByteArray xml = catalogueText(kActivities);
    ConfigurationData catalogue;
    for (auto _ : state)
        if (!catalogue.parse(xml))
            state.SkipWithError("the catalogue was refused");
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMillisecond);

// What start-up does for the baby's age group: its four moment lists, built afresh.
void BM_GatherActivitiesForAgeGroup(benchmark::State& state)
{
    LoadedCatalogue catalogue;
    for (auto _ : state) {
        DataModel::reset();
        benchmark::DoNotOptimize(DataModel::gatherActivitiesForAgeGroup(AgeGroup::SIX_TO_TWELVE_MONTHS));
    }
}
BENCHMARK(BM_GatherActivitiesForAgeGroup)->Unit(benchmark::kMicrosecond);

// A moment's list (and its bubble count) for the oldest group, which takes every age.
void BM_ActivitiesForMoment(benchmark::State& state)
{
    LoadedCatalogue catalogue;
    DataModel::ageGroup = AgeGroup::SIX_TO_TWELVE_MONTHS;
    for (auto _ : state)
        benchmark::DoNotOptimize(DataModel::activitiesForMoment(MomentType::PLAY_TIME));
}
BENCHMARK(BM_ActivitiesForMoment)->Unit(benchmark::kMicrosecond);

void BM_ActivitiesByMomentTypeOfTheCatalogue(benchmark::State& state)
{
    LoadedCatalogue catalogue;
    for (auto _ : state)
        benchmark::DoNotOptimize(DataModel::getActivitiesByMomentType(MomentType::PLAY_TIME));
}
BENCHMARK(BM_ActivitiesByMomentTypeOfTheCatalogue)->Unit(benchmark::kMicrosecond);
}

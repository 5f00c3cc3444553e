#pragma once

#include "stage/platform/AnalyticsProvider.h"

#include <memory>

namespace headless {

class HeadlessOutput;

// Analytics of scripted runs: every hit is a hand-off line instead of a
// request ("analytics screenview NAME", "analytics event CATEGORY | ACTION").
class HeadlessAnalytics final : public stage::AnalyticsProvider, public std::enable_shared_from_this<HeadlessAnalytics> {
public:
    // The output is borrowed; trackers stop writing (and throw) once this is gone.
    explicit HeadlessAnalytics(HeadlessOutput& output);

    bool supported() const override { return true; }
    std::unique_ptr<stage::AnalyticsTracker> createTracker(const QString& propertyId) override;

    HeadlessOutput& output() const { return m_output; }

private:
    HeadlessOutput& m_output;
};

} // namespace headless

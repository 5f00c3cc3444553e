#pragma once

#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"

// Counts activations of the app once the survey's waiting period has passed;
// the survey prompt asks after enough of them.
class AppUsage {
public:
    // Listens to the app's stage for the life of the app.
    static void initAppUsage();
    // The same for a given stage (the app's has one, tests build their own).
    static void initAppUsage(stage::Stage& stage);

private:
    static void activated();

    static inline stage::Subscription s_activation;
};

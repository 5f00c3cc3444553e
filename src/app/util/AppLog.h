#pragma once

#include "stage/core/Log.h"

// The app's own debug lines: QT_LOGGING_RULES="bumblekin.app.debug=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(appLog)

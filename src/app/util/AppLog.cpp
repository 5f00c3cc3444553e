/*
 * Holds the one definition of the category that its header declares.
 */
#include "app/util/AppLog.h"

Q_LOGGING_CATEGORY(appLog, "bumblekin.app")

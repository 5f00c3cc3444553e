#pragma once

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "stage/platform/Platform.h"

#include <QString>

// Saves Sam's profile for his girl Mia, born on the given day, into a storage
// folder the way the app's own form saves it, so that the program's next start
// goes to the home screen. The month counts from 0, as the form's does. False
// when the profile could not be saved.
inline bool storeProfile(const QString& storagePath, int birthMonth, int birthDay, int birthYear)
{
    stage::Platform::setStorageFolder(storagePath);
    stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
    DataModel::applicationData = std::make_shared<ApplicationData>();
    DataModel::applicationData->load();
    DataModel::applicationData->firstRun = false;
    const bool saved = DataModel::applicationData->saveSettings("Sam", "Mia", "female", QString::number(birthMonth), birthDay, birthYear);
    DataModel::applicationData.reset();
    DataModel::reset();
    stage::Platform::reset();
    return saved;
}

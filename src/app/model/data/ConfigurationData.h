#pragma once

#include "app/model/data/activity/ActivityData.h"

#include <QString>

// The packaged activity catalogue (App-config.xml in the installation folder).
class ConfigurationData {
public:
    ActivityDataList activities;

    // Reads and parses the catalogue, then announces "configuration_data_ready".
    // A missing or malformed file announces nothing: loadError() says why.
    void load();
    // Parses catalogue text; returns false (with loadError set) when it is not a catalogue.
    bool parse(QByteArray xml);
    const QString& loadError() const { return m_loadError; }

private:
    QString m_loadError;
};

// The catalogue reader must refuse or read any bytes without crashing.
#include "app/model/data/ConfigurationData.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConfigurationData catalogue;
    catalogue.parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const auto& activity : catalogue.activities)
        (void)activity->steps.size();
    return 0;
}

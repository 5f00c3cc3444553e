/*
 * Looks up the library's factory function by symbol name and calls it, passing ownership of the
 * new stack to the caller; a failed lookup yields null.
 */
#include "shell/qt/CameraLibrary.h"

#include "shell/qt/ProgramLibrary.h"
#include "stage/core/Log.h"

std::unique_ptr<CameraStack> CameraLibrary::makeStack(const char* fileName)
{
    QString problem;
    const auto make = reinterpret_cast<CameraStack::Make>(ProgramLibrary::resolve(fileName, CameraStack::MAKE_SYMBOL, problem));
    if (!make) {
        stage::Log::debug(stage::mediaLog(), QStringLiteral("cameras cannot be used: %1").arg(problem));
        return nullptr;
    }
    return std::unique_ptr<CameraStack>(make());
}

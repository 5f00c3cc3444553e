#pragma once

#include "shell/qt/CameraStack.h"

#include <memory>

// The camera library (CameraStack), loaded (ProgramLibrary) by the window's
// camera provider when the app first asks about cameras.
class CameraLibrary {
public:
    // A new stack over the system's cameras, or none when the library named
    // fileName cannot be loaded (said in a debug line): then there are no cameras.
    static std::unique_ptr<CameraStack> makeStack(const char* fileName = CameraStack::LIBRARY_NAME);
};

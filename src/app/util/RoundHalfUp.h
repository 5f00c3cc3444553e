#pragma once

#include <cmath>

// The nearest whole number, a half going up (toward positive infinity): -2.5 gives -2.
inline double roundHalfUp(double value)
{
    return std::floor(value + 0.5);
}

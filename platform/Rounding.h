#pragma once
// Rounding a floating-point value to an integer: to the nearest, halves to the
// even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), whatever the current rounding
// mode; and the pixel that a coordinate in pixels names.

#include <cmath>

namespace platform {

inline double roundHalfEven(double value) {
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff > 0.5)
        return floorValue + 1.0;
    if (diff < 0.5)
        return floorValue;
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

// The pixel that a coordinate in pixels names: the nearest one, a half going
// to the lower neighbour, the same way everywhere so that what is drawn and
// what is placed at the same coordinate meet exactly.
inline int nearestPixel(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

} // namespace platform

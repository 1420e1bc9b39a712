#pragma once

#include <cmath>

namespace controls {

// The controls are laid out in twips as designed; the screen is taken at 96 dots per inch.
constexpr int TwipsPorPixel = 15;
inline int APixeles(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPorPixel));
}
inline int ATwips(int pixeles) {
    return pixeles * TwipsPorPixel;
}

}  // namespace controls

/*
 * Finds the neighbouring zoom step by binary search in a fixed table.
 */
#include "preview/zoom_steps.h"

#include <algorithm>
#include <array>

namespace preview {

namespace {
// Must stay in ascending order, since both searches rely on it.
constexpr std::array<int, 19> ZoomSteps = {2,   5,   10,  25,  33,  50,  67,   75,   100, 125,
                                           150, 200, 300, 400, 600, 800, 1200, 1600, 2000};
} // namespace

int NextZoomStep(int zoom, int direction) {
    if (direction > 0) {
        // Skips a step equal to zoom: 100 and 110 both give 125.
        const auto above = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom);
        return above != ZoomSteps.end() ? *above : zoom;
    }
    const auto below = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom);
    return below != ZoomSteps.begin() ? *(below - 1) : zoom;
}

} // namespace preview

#pragma once

namespace preview {

// The zoom steps the wheel and the zoom keys move through, in percent, from
// the smallest zoom the preview takes to the largest.
// The next step above `zoom` (direction > 0) or below it (direction < 0);
// `zoom` itself when there is none that way.
int NextZoomStep(int zoom, int direction);

} // namespace preview

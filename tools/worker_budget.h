#pragma once

// How many render workers to run: no more than asked for, than the machine
// has cores, or than fit in the memory budget at what one worker may take
// (a PNG worker holds its page's image, 4 bytes a pixel, and the PNG being
// encoded). Never fewer than one.

#include <cstdint>

namespace qrptool {

// The bytes the render workers may take together: half the machine's memory.
int64_t MemoryBudgetBytes();

// What one worker may take: the image of a page of the given pixels (none for
// PDF), and room for the player, the page and the output being encoded.
int64_t WorkerBytes(int64_t imagePixels);

int CapWorkers(int requested, int cores, int64_t budgetBytes, int64_t workerBytes);

} // namespace qrptool

#pragma once

// Pages that are heavy for the player, as users met them: one polygon of
// millions of points (a smooth wave, or points scattered at random), and a page of run-length coded bitmaps
// whose small streams declare large images, each bitmap drawn by many records.

#include <cstdint>
#include <vector>

// One polygon of `points` points tracing a smooth wave across an A4 page, in
// ten-thousandths of a millimetre (no two points alike), filled and outlined with a pen a quarter of a
// millimetre wide (round joins at every point).
std::vector<uint8_t> MakePolygonPage(int points);

// One polygon of `points` points scattered at random (a fixed seed) over
// 800 x 1,100 pixels of the page, filled with no pen: far more edges than
// pixels, nearly every edge crossing hundreds of pixel rows.
std::vector<uint8_t> MakeRandomPolygonPage(int points);

// 48 STRETCHDIBITS and SETDIBITSTODEVICE records (about 230 KB) drawing four
// RLE8 and RLE4 bitmaps of 4 to 9 million declared pixels, each coded in a
// few kilobytes: a band of coloured rows, the rest left out.
std::vector<uint8_t> MakeRleBitmapPage();

#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;

namespace emf {

// The advance of each UTF-16 code unit of text in logical units, as the
// EXTTEXTOUTW Dx array carries them: the text is laid out with the font on
// the device (kerning and all) and each code unit gets the distance between
// its cursor position and the next one. When the laid-out width differs from
// itemWidth (justified text), the difference goes to the spaces, or is spread
// in proportion when there are none. Positions are rounded where they fall,
// not advance by advance, so the advances add up to the width.
std::vector<int32_t> TextAdvances(const QString& text, const QFont& font, QPaintDevice* device,
                                  double itemWidth);

} // namespace emf

/*
 * Measures where the cursor falls at each code unit of a single unwrapped line, fits those
 * positions to the width the caller wants, then turns them into whole logical units. Working on
 * positions up to the last step keeps rounding errors from piling up.
 */
#include "emf/recorder/text_advances.h"

#include "emf/recorder/emf_page_geometry.h"

#include <QTextLayout>

#include <cmath>

using namespace platform;

namespace emf {

namespace {

constexpr double WidthTolerance = 0.01; // pixels

std::vector<double> CursorPositions(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // One entry more than the text has code units: the last is the full width, and an invalid line
    // leaves them all at 0.
    std::vector<double> positions(size_t(text.size()) + 1, 0.0);
    if (!line.isValid())
        return positions;
    const double start = line.cursorToX(0);
    for (qsizetype i = 0; i <= text.size(); ++i)
        positions[size_t(i)] = line.cursorToX(int(i)) - start;
    return positions;
}

// Stretches the positions so that the last one is width: justification
// widens the spaces; anything else is spread in proportion.
void FitToWidth(const QString& text, std::vector<double>& positions, double width) {
    const double natural = positions.back();
    // Text without width cannot be stretched, and this also guards the division by natural below.
    if (std::abs(natural - width) <= WidthTolerance || natural <= 0)
        return;
    const qsizetype spaces = text.count(QLatin1Char(' '));
    // For "a b" going from 30 to 36 pixels, the space adds 6 to the positions after it. Text that
    // must shrink is scaled as a whole, even with spaces.
    if (spaces > 0 && width > natural) {
        const double extra = (width - natural) / double(spaces);
        double shift = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char(' '))
                shift += extra;
            positions[size_t(i) + 1] += shift;
        }
        return;
    }
    for (double& position : positions)
        position *= width / natural;
}

} // namespace

std::vector<int32_t> TextAdvances(const QString& text, const QFont& font, QPaintDevice* device,
                                  double itemWidth) {
    std::vector<double> positions = CursorPositions(text, font, device);
    FitToWidth(text, positions, itemWidth);
    std::vector<int32_t> advances(size_t(text.size()));
    // Positions at 0, 10.4 and 20.8 units give advances 10 and 11, which add up to 21.
    for (size_t i = 0; i < advances.size(); ++i)
        advances[i] = int32_t(std::lround(positions[i + 1] * EmfLogicalUnitsPerPixel) -
                              std::lround(positions[i] * EmfLogicalUnitsPerPixel));
    return advances;
}

} // namespace emf

/*
 * Gets the text of a page by playing it rather than by reading its records. The page is played on
 * a painter over a null device while a callback collects the positioned strings; these are then
 * sorted by baseline, cut into lines and joined from left to right. The limits for a space and for
 * a new line are fractions of the font height, not fixed distances.
 */
#include "tools/page_text.h"

#include "document/page_size.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "tools/null_paint_device.h"
#include "tools/page_render.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double BaselineTolerance = 0.5; // of the font height
constexpr double SpaceGap = 1.0 / 3;      // of the font height

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Joins the runs of one line, sorted by x.
QString JoinLine(std::vector<TextRun>& line) {
    std::sort(line.begin(), line.end(),
              [](const TextRun& a, const TextRun& b) { return a.origin.x() < b.origin.x(); });
    QString text;
    double previousEnd = 0;
    for (const TextRun& run : line) {
        QString piece = ToQString(run.text);
        // With an emHeight of 12 the gap must exceed 4: after a run ending at 50, one starting at
        // 53 is joined directly and one starting at 55 gets a space.
        bool gap = !text.isEmpty() && run.origin.x() - previousEnd > SpaceGap * run.emHeight;
        if (gap && !text.endsWith(' ') && !piece.startsWith(' '))
            text += ' ';
        text += piece;
        // A short run drawn over a longer one must not pull the end back, or the next gap would
        // seem too wide.
        previousEnd = std::max(previousEnd, run.end.x());
    }
    return text.trimmed();
}

// The page's size in points; text positions need no true size, so a page
// without a usable frame is read at A4.
QSizeF PagePoints(const TMetafile& page) {
    try {
        return PageSizeMm(page) * PointsPerMm;
    } catch (const EQRError&) {
        return QSizeF(210, 297) * PointsPerMm;
    }
}

} // namespace

std::vector<TextRun> PageTextRuns(const TMetafile& page) {
    QSizeF points = PagePoints(page);
    NullPaintDevice device(points.toSize().expandedTo(QSize(1, 1)));
    std::vector<TextRun> runs;
    PlaybackOptions options;
    options.textRun = [&](const TextRun& run) {
        // A NaN position would break the ordering that the later sorts rely on.
        if (std::isfinite(run.origin.x()) && std::isfinite(run.origin.y()) && std::isfinite(run.end.x()))
            runs.push_back(run);
    };
    QPainter painter(&device);
    PlayMetafile(painter, QRectF(QPointF(0, 0), points), page, options);
    return runs;
}

QStringList LinesFromRuns(std::vector<TextRun> runs) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.origin.y() < b.origin.y(); });
    QStringList lines;
    std::vector<TextRun> line;
    auto flush = [&] {
        if (QString text = JoinLine(line); !text.isEmpty())
            lines << text;
        line.clear();
    };
    double baseline = 0, height = 0;
    for (const TextRun& run : runs) {
        // The larger height counts: 12 against 20 gives 10, so a big run 8 below the baseline
        // still joins. The baseline stays that of the line's first run, so a line cannot creep
        // down the page.
        double tolerance = BaselineTolerance * std::max(height, run.emHeight);
        if (!line.empty() && run.origin.y() - baseline > tolerance)
            flush();
        if (line.empty()) {
            baseline = run.origin.y();
            height = run.emHeight;
        }
        line.push_back(run);
    }
    flush();
    return lines;
}

QStringList PageLines(const TMetafile& page) {
    return LinesFromRuns(PageTextRuns(page));
}

#include "document/page_text.h"

#include "document/page_size.h"
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "emf/player/null_paint_device.h"
#include "platform/exceptions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace emf;
using namespace platform;

namespace document {

namespace {

constexpr double PointsPerMm = 72 / 25.4;
constexpr double BaselineTolerance = 0.5; // of the font height
constexpr double SpaceGap = 1.0 / 3;      // of the font height
// Of the em height, above and below the baseline: a usual Latin face.
constexpr double Ascent = 0.9, Descent = 0.2;

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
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

// A run as the player reports it (in points), in millimetres.
TextRun RunInMm(const PlayedText& played) {
    double em = played.emHeight / PointsPerMm;
    QPointF origin = played.origin / PointsPerMm, end = played.end / PointsPerMm;
    double left = std::min(origin.x(), end.x()), right = std::max(origin.x(), end.x());
    double top = std::min(origin.y(), end.y()) - Ascent * em;
    double bottom = std::max(origin.y(), end.y()) + Descent * em;
    return {ToQString(played.text), QRectF(QPointF(left, top), QPointF(right, bottom)), em};
}

double Baseline(const TextRun& run) {
    return run.box.bottom() - Descent * run.emHeightMm;
}

// Joins the runs of one line (indexes into runs), sorted by x.
TextLine JoinLine(const std::vector<TextRun>& runs, std::vector<int> members) {
    std::sort(members.begin(), members.end(),
              [&](int a, int b) { return runs[size_t(a)].box.left() < runs[size_t(b)].box.left(); });
    TextLine line;
    double previousEnd = 0;
    for (int index : members) {
        const TextRun& run = runs[size_t(index)];
        bool gap = !line.text.isEmpty() && run.box.left() - previousEnd > SpaceGap * run.emHeightMm;
        if (gap && !line.text.endsWith(' ') && !run.text.startsWith(' '))
            line.text += ' ';
        line.runs.push_back(index);
        line.runStarts.push_back(int(line.text.size()));
        line.text += run.text;
        line.box = line.box.isNull() ? run.box : line.box.united(run.box);
        previousEnd = std::max(previousEnd, run.box.right());
    }
    // Trimmed as a whole: the runs' starts move by what left the front.
    int leading = 0;
    while (leading < line.text.size() && line.text[leading].isSpace())
        ++leading;
    for (int& start : line.runStarts)
        start = std::max(0, start - leading);
    line.text = line.text.trimmed();
    return line;
}

} // namespace

std::vector<TextLine> LinesOfRuns(const std::vector<TextRun>& runs) {
    std::vector<int> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Baseline(runs[size_t(a)]) < Baseline(runs[size_t(b)]); });
    std::vector<TextLine> lines;
    std::vector<int> members;
    auto flush = [&] {
        if (TextLine line = JoinLine(runs, members); !line.text.isEmpty())
            lines.push_back(std::move(line));
        members.clear();
    };
    double baseline = 0, height = 0;
    for (int index : order) {
        const TextRun& run = runs[size_t(index)];
        double tolerance = BaselineTolerance * std::max(height, run.emHeightMm);
        if (!members.empty() && Baseline(run) - baseline > tolerance)
            flush();
        if (members.empty()) {
            baseline = Baseline(run);
            height = run.emHeightMm;
        }
        members.push_back(index);
    }
    flush();
    return lines;
}

PageText ReadPageText(const TMetafile& page) {
    QSizeF points = PagePoints(page);
    NullPaintDevice device(points.toSize().expandedTo(QSize(1, 1)));
    PageText text;
    PlaybackOptions options;
    options.textRun = [&](const PlayedText& run) {
        if (std::isfinite(run.origin.x()) && std::isfinite(run.origin.y()) && std::isfinite(run.end.x()) &&
            std::isfinite(run.end.y()) && std::isfinite(run.emHeight))
            text.runs.push_back(RunInMm(run));
    };
    QPainter painter(&device);
    PlayMetafile(painter, QRectF(QPointF(0, 0), points), page, options);
    painter.end();
    text.lines = LinesOfRuns(text.runs);
    return text;
}

} // namespace document

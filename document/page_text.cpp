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

// A point is 1/72 inch and an inch 25.4 mm, so A4's 210 mm become about 595.3 points.
constexpr double PointsPerMm = 72 / 25.4;
constexpr double BaselineTolerance = 0.5; // of the font height
constexpr double SpaceGap = 1.0 / 3;      // of the font height
// Of the em height, above and below the baseline: a usual Latin face.
constexpr double Ascent = 0.9, Descent = 0.2;

// QString::fromUcs4 runs a converter, costly on the many short strings of a
// page; a string of characters of the first plane that need no care (no
// surrogates, no byte order mark) is copied unit by unit, as the converter
// would give it.
QString ToQString(const std::u32string& text) {
    bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) {
        return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFF && c != 0xFEFF && c != 0xFFFE);
    });
    if (!plain)
        return QString::fromUcs4(text.data(), qsizetype(text.size()));
    QString copy(qsizetype(text.size()), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), copy.data(), [](char32_t c) { return QChar(char16_t(c)); });
    return copy;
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

// Where each UTF-16 unit of the run begins along x, then its end; the second
// unit of a surrogate pair begins where the pair does. Nothing for a run that
// is not along x.
std::vector<double> EdgesInMm(const PlayedText& played) {
    const QPointF along = played.end - played.origin;
    if (played.charOrigins.size() != played.text.size() ||
        std::abs(along.y()) > 1e-3 * std::max(1.0, std::abs(along.x())))
        return {};
    std::vector<double> edges;
    edges.reserve(played.text.size() + 1);
    for (size_t i = 0; i < played.text.size(); ++i) {
        const double x = played.charOrigins[i].x() / PointsPerMm;
        if (!std::isfinite(x))
            return {};
        edges.insert(edges.end(), played.text[i] > 0xFFFF ? 2 : 1, x);
    }
    edges.push_back(played.end.x() / PointsPerMm);
    return edges;
}

// A run as the player reports it (in points), in millimetres.
TextRun RunInMm(const PlayedText& played) {
    double em = played.emHeight / PointsPerMm;
    QPointF origin = played.origin / PointsPerMm, end = played.end / PointsPerMm;
    double left = std::min(origin.x(), end.x()), right = std::max(origin.x(), end.x());
    double top = std::min(origin.y(), end.y()) - Ascent * em;
    double bottom = std::max(origin.y(), end.y()) + Descent * em;
    return {ToQString(played.text), QRectF(QPointF(left, top), QPointF(right, bottom)), em,
            EdgesInMm(played)};
}

// Undoes the descent added in RunInMm, so both must use the same factor; for a slanted run this
// gives its lower end.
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
    // Trimmed as a whole: the runs' starts move by what left the front (a
    // run that begins with blanks then begins before the line).
    int leading = 0;
    while (leading < line.text.size() && line.text[leading].isSpace())
        ++leading;
    for (int& start : line.runStarts)
        start -= leading;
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
        // The distance is taken from the line's first run, not the latest, so a line cannot creep
        // down the page. With 4 mm text, a baseline up to 2 mm lower still joins.
        double tolerance = BaselineTolerance * std::max(height, run.emHeightMm);
        if (!members.empty() && Baseline(run) - baseline > tolerance)
            flush();
        if (members.empty()) {
            baseline = Baseline(run);
            height = run.emHeightMm;
        }
        members.push_back(index);
    }
    // The last line has no later run to close it; with no runs at all, the empty line is dropped.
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
    // Only where the strings are matters: their glyphs need not be drawn.
    options.drawString = [](const PlacedString&) {};
    QPainter painter(&device);
    PlayMetafile(painter, QRectF(QPointF(0, 0), points), page, options);
    painter.end();
    text.lines = LinesOfRuns(text.runs);
    return text;
}

namespace {

// The part of the run's box that holds its characters [first, last): between
// the glyphs' own edges, or with the characters taken as equally wide when
// the run has none (a turned run).
QRectF RunPart(const TextRun& run, int first, int last) {
    double left = 0, right = 0;
    if (run.edgesMm.size() == size_t(run.text.size()) + 1) {
        left = std::min(run.edgesMm[size_t(first)], run.edgesMm[size_t(last)]);
        right = std::max(run.edgesMm[size_t(first)], run.edgesMm[size_t(last)]);
    } else {
        double count = std::max<qsizetype>(run.text.size(), 1);
        left = run.box.left() + run.box.width() * first / count;
        right = run.box.left() + run.box.width() * last / count;
    }
    return QRectF(QPointF(left, run.box.top()), QPointF(right, run.box.bottom()));
}

} // namespace

QRectF LinePartBox(const PageText& text, const TextLine& line, int first, int last) {
    QRectF box;
    for (size_t i = 0; i < line.runs.size(); ++i) {
        const TextRun& run = text.runs[size_t(line.runs[i])];
        int start = line.runStarts[i], end = start + int(run.text.size());
        int from = std::max(first, start), to = std::min(last, end);
        if (from < to) {
            QRectF part = RunPart(run, from - start, to - start);
            box = box.isNull() ? part : box.united(part);
        }
    }
    return box;
}
} // namespace document

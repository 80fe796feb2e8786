#include "emf/player/scanline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace emf {

namespace {

constexpr int BandRows = 32; // rows whose crossings are counted together

// An edge as the rows see it: where it crosses the first row's centre, how
// far it moves across per row, the rows it crosses and which way it goes.
struct Edge {
    double x;
    double slope;
    int first, last;
    int direction;
};

class EdgeList {
public:
    explicit EdgeList(const QRect& area) : m_area(area) {}

    void Add(QPointF from, QPointF to) {
        if (!(std::isfinite(from.x()) && std::isfinite(from.y()) && std::isfinite(to.x()) &&
              std::isfinite(to.y())))
            return;
        if (from.y() == to.y())
            return;
        const int direction = to.y() > from.y() ? 1 : -1;
        if (direction < 0)
            std::swap(from, to);
        // Rows whose centre y + 0.5 lies in [from.y, to.y).
        const double firstRow = std::ceil(from.y() - 0.5), lastRow = std::ceil(to.y() - 0.5) - 1;
        const int first = int(std::max<double>(firstRow, m_area.top()));
        const int last = int(std::min<double>(lastRow, m_area.bottom()));
        if (first > last)
            return;
        const double slope = (to.x() - from.x()) / (to.y() - from.y());
        m_edges.push_back({from.x() + (first + 0.5 - from.y()) * slope, slope, first, last, direction});
    }

    std::vector<Edge>& Edges() { return m_edges; }

private:
    QRect m_area;
    std::vector<Edge> m_edges;
};

// Adds a path's edges, each figure closed, curves flattened by their size.
void AddEdges(EdgeList& edges, const QPainterPath& path, const QTransform& toPixels) {
    const int count = path.elementCount();
    QPointF start, last;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = toPixels.map(QPointF(e));
        if (e.isMoveTo()) {
            edges.Add(last, start);
            start = last = p;
        } else if (e.isLineTo()) {
            edges.Add(last, p);
            last = p;
        } else if (i + 2 < count) {
            const QPointF c1 = p, c2 = toPixels.map(QPointF(path.elementAt(i + 1)));
            const QPointF end = toPixels.map(QPointF(path.elementAt(i + 2)));
            i += 2;
            const double length =
                QLineF(last, c1).length() + QLineF(c1, c2).length() + QLineF(c2, end).length();
            const int steps = std::clamp(int(std::ceil(length / 2)), 1, 256);
            QPointF previous = last;
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps, u = 1 - t;
                const QPointF next =
                    u * u * u * last + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end;
                edges.Add(previous, next);
                previous = next;
            }
            last = end;
        }
    }
    edges.Add(last, start);
}

} // namespace

QRegion ScanlineFill(const QPainterPath& path, const QTransform& toPixels, Qt::FillRule rule,
                     const QRect& area) {
    if (area.isEmpty())
        return {};
    EdgeList list(area);
    AddEdges(list, path, toPixels);
    // The edges by the band of their first row (a counting sort), held in
    // that order so that the rows walk them from start to end.
    const int bands = (area.height() + BandRows - 1) / BandRows;
    auto bandOf = [&area](const Edge& e) { return size_t((e.first - area.top()) / BandRows); };
    std::vector<size_t> bandStart(size_t(bands) + 1, 0);
    for (const Edge& e : list.Edges())
        ++bandStart[bandOf(e) + 1];
    for (int b = 0; b < bands; ++b)
        bandStart[size_t(b) + 1] += bandStart[size_t(b)];
    std::vector<Edge> edges(list.Edges().size());
    {
        std::vector<size_t> next(bandStart.begin(), bandStart.end() - 1);
        for (const Edge& e : list.Edges())
            edges[next[bandOf(e)]++] = e;
        std::vector<Edge>().swap(list.Edges());
    }

    // Per row, each crossing adds its direction at the first pixel whose
    // centre lies right of it; the running sum along the row is then the
    // winding number of each pixel's centre.
    const int width = area.width();
    const size_t stride = size_t(width) + 1;
    std::vector<int32_t> counts(stride * BandRows);
    std::vector<Edge> active;
    std::vector<QRect> spans;
    const bool winding = rule == Qt::WindingFill;
    for (int b = 0; b < bands; ++b) {
        const int top = area.top() + b * BandRows;
        const int bottom = std::min(top + BandRows - 1, area.bottom());
        active.insert(active.end(), edges.begin() + std::ptrdiff_t(bandStart[size_t(b)]),
                      edges.begin() + std::ptrdiff_t(bandStart[size_t(b) + 1]));
        std::fill(counts.begin(), counts.end(), 0);
        for (size_t k = 0; k < active.size();) {
            const Edge& e = active[k];
            const int from = std::max(e.first, top), to = std::min(e.last, bottom);
            double x = e.x + (from - e.first) * e.slope - area.left() + 0.5;
            int32_t* row = counts.data() + size_t(from - top) * stride;
            for (int r = from; r <= to; ++r, x += e.slope, row += stride) {
                const int column = int(x); // left of the area, at most 0
                row[column < 0 ? 0 : column > width ? width : column] += e.direction;
            }
            if (e.last <= bottom) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
        for (int r = top; r <= bottom; ++r) {
            const int32_t* row = counts.data() + size_t(r - top) * stride;
            int32_t sum = 0;
            int spanStart = -1;
            for (int c = 0; c <= width; ++c) {
                const bool inside = c < width && (sum += row[c], winding ? sum != 0 : (sum & 1) != 0);
                if (inside && spanStart < 0)
                    spanStart = c;
                else if (!inside && spanStart >= 0) {
                    spans.emplace_back(area.left() + spanStart, r, c - spanStart, 1);
                    spanStart = -1;
                }
            }
        }
    }
    QRegion region;
    region.setRects(spans.data(), int(spans.size()));
    return region;
}

} // namespace emf

#include "emf/player/scanline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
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

// The edges of a shape in the order of the band of rows each starts in.
// The path is walked twice: once to count the edges of each band, then to
// put each edge in its band's place, so that the edges are held once.
class EdgeList {
public:
    explicit EdgeList(const QRect& area)
        : m_area(area), m_bands((area.height() + BandRows - 1) / BandRows), m_start(size_t(m_bands) + 1, 0) {}

    void Add(QPointF from, QPointF to) {
        Edge edge;
        if (!MakeEdge(from, to, edge))
            return;
        const size_t band = size_t((edge.first - m_area.top()) / BandRows);
        if (m_placing)
            m_edges[m_next[band]++] = edge;
        else
            ++m_start[band + 1];
    }

    // Ends the count: the edges added from now on are kept.
    void StartPlacing() {
        for (int b = 0; b < m_bands; ++b)
            m_start[size_t(b) + 1] += m_start[size_t(b)];
        m_edges.resize(m_start.back());
        m_next.assign(m_start.begin(), m_start.end() - 1);
        m_placing = true;
    }

    int Bands() const { return m_bands; }
    // The edges that start in band b.
    std::span<const Edge> Band(int b) const {
        return std::span<const Edge>(m_edges).subspan(m_start[size_t(b)],
                                                      m_start[size_t(b) + 1] - m_start[size_t(b)]);
    }

private:
    bool MakeEdge(QPointF from, QPointF to, Edge& edge) const {
        if (!(std::isfinite(from.x()) && std::isfinite(from.y()) && std::isfinite(to.x()) &&
              std::isfinite(to.y())) ||
            from.y() == to.y())
            return false;
        edge.direction = to.y() > from.y() ? 1 : -1;
        if (edge.direction < 0)
            std::swap(from, to);
        // Rows whose centre y + 0.5 lies in [from.y, to.y), within the area.
        const double top = m_area.top(), bottom = m_area.bottom();
        const double first = std::max(std::ceil(from.y() - 0.5), top);
        const double last = std::min(std::ceil(to.y() - 0.5) - 1, bottom);
        if (first > last)
            return false;
        edge.first = int(first);
        edge.last = int(last);
        edge.slope = (to.x() - from.x()) / (to.y() - from.y());
        edge.x = from.x() + (first + 0.5 - from.y()) * edge.slope;
        return true;
    }

    QRect m_area;
    int m_bands;
    std::vector<size_t> m_start; // per band, the first edge's place
    std::vector<size_t> m_next;
    std::vector<Edge> m_edges;
    bool m_placing = false;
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
    EdgeList edges(area);
    AddEdges(edges, path, toPixels);
    edges.StartPlacing();
    AddEdges(edges, path, toPixels);

    // Per row, each crossing adds its direction at the first pixel whose
    // centre lies right of it; the running sum along the row is then the
    // winding number of each pixel's centre.
    const int width = area.width();
    const size_t stride = size_t(width) + 1;
    std::vector<int32_t> counts(stride * BandRows);
    std::vector<Edge> active;
    std::vector<QRect> spans;
    const bool winding = rule == Qt::WindingFill;
    for (int b = 0; b < edges.Bands(); ++b) {
        const int top = area.top() + b * BandRows;
        const int bottom = std::min(top + BandRows - 1, area.bottom());
        const std::span<const Edge> starting = edges.Band(b);
        active.insert(active.end(), starting.begin(), starting.end());
        std::fill(counts.begin(), counts.end(), 0);
        for (size_t k = 0; k < active.size();) {
            const Edge& e = active[k];
            const int from = std::max(e.first, top), to = std::min(e.last, bottom);
            double x = e.x + (from - e.first) * e.slope - area.left() + 0.5;
            int32_t* row = counts.data() + size_t(from - top) * stride;
            for (int r = from; r <= to; ++r, x += e.slope, row += stride) {
                const double column = x < 0 ? 0 : x > width ? width : x; // beyond the area: at its ends
                row[size_t(column)] += e.direction;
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

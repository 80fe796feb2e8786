#include "preview/text_selection.h"

#include <QStringList>

#include <numeric>

using namespace document;

namespace preview {

std::vector<int> RunsInRect(const PageText& text, const QRectF& rectMm) {
    std::vector<int> covered;
    const QRectF area = rectMm.normalized();
    for (size_t i = 0; i < text.runs.size(); ++i)
        if (area.intersects(text.runs[i].box))
            covered.push_back(int(i));
    return covered;
}

std::vector<int> AllRuns(const PageText& text) {
    std::vector<int> all(text.runs.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QString TextOfRuns(const PageText& text, const std::vector<int>& runs) {
    std::vector<TextRun> chosen;
    chosen.reserve(runs.size());
    for (int index : runs)
        chosen.push_back(text.runs[size_t(index)]);
    QStringList lines;
    for (const TextLine& line : LinesOfRuns(chosen))
        lines.append(line.text);
    return lines.join(QLatin1Char('\n'));
}

} // namespace preview

/*
 * Gathers the facts the properties dialog shows by loading the report into a HeldDocument of its
 * own and walking its pages once. Each page is measured, rounded by ToTenths and sorted by AddPage
 * into the group of its size; pages that cannot be read are only counted. PageRanges then turns a
 * group's page numbers into text.
 */
#include "preview/report_properties.h"

#include "document/page_size.h"
#include "document/report_document.h"
#include "printer/held_document.h"
#include "storage/page_list.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

using namespace printer;
using namespace document;
using namespace emf;
using namespace storage;

namespace preview {

namespace {
// Rounding comes before grouping, so 209.97 and 210.04 mm both become 210.0 and share a group.
QSizeF ToTenths(QSizeF size) {
    return {std::round(size.width() * 10) / 10, std::round(size.height() * 10) / 10};
}

void AddPage(ReportProperties& properties, int32_t page, QSizeF size) {
    for (ReportProperties::SizeGroup& group : properties.sizes)
        if (group.sizeMm == size) {
            group.pages.push_back(page);
            return;
        }
    properties.sizes.push_back({size, {page}});
}
} // namespace

ReportProperties ReadReportProperties(const QString& fileName, bool compressed,
                                      const std::atomic<bool>& stop) {
    ReportProperties properties;
    properties.fileName = fileName;
    properties.bytes = QFileInfo(fileName).size();
    HeldDocument document;
    properties.pages = document.Load(QFile::encodeName(fileName).toStdString(), compressed);
    properties.header = document.Pages().FileHeader();
    properties.compressedPages = compressed;
    PageVisit visit;
    visit.page = [&](int32_t n, const TMetafile& page) {
        try {
            // A page that cannot be measured is counted and the walk goes on; errors from Load
            // above do leave the function.
            AddPage(properties, n, ToTenths(PageSizeMm(page)));
        } catch (const std::exception&) {
            ++properties.unreadPages;
        }
        // The flag is looked at after each page, so one page is still handled when it was set
        // beforehand.
        return !stop;
    };
    visit.damage = [&](const PageDamage& damage) {
        // Both ends count: damage from page 4 to 6 adds 3.
        properties.unreadPages += damage.last - damage.first + 1;
        return !stop;
    };
    if (properties.pages > 0)
        properties.stopped = document.SharedDocument()->VisitPages(1, properties.pages, visit).stopped;
    return properties;
}

// Expects ascending numbers. For 1, 2, 3, 5 the inner loop carries last from 1 to 3, giving "1–3",
// and 5 stands alone; an empty list gives an empty string.
QString PageRanges(const std::vector<int32_t>& pages) {
    QStringList ranges;
    for (size_t i = 0; i < pages.size();) {
        size_t last = i;
        while (last + 1 < pages.size() && pages[last + 1] == pages[last] + 1)
            ++last;
        ranges.append(last == i ? QString::number(pages[i])
                                : QStringLiteral("%1–%2").arg(pages[i]).arg(pages[last]));
        i = last + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

} // namespace preview

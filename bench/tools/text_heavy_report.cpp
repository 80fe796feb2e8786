/*
 * Records pages dense with text and rules and gathers them into one report file. Each page is
 * painted through a QPainter into a metafile, appended to a page list and, when a folder is given,
 * also saved as its own EMF file from the same bytes. The list gets its stream before the first
 * page, and its header is committed before the report is written.
 */
#include "bench/tools/text_heavy_report.h"

#include "emf/recorder/metafile_canvas.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <QFont>
#include <QPainter>

#include <fstream>
#include <stdexcept>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

constexpr int PixelsPerInch = 96;
constexpr int PageWidth = 794, PageHeight = 1123; // A4 at 96 dpi
constexpr int Rows = 48;
constexpr int Columns = 3;

// Twenty characters that change from row to row.
QString Cell(int page, int row, int column) {
    static const char* const Words[] = {"Invoice",  "Customer", "Total",   "Balance", "Amount",
                                        "Shipping", "Account",  "Período", "Saldo",   "Número"};
    // Word and number both depend on the position: page 1, row 0, column 0 gives "Customer 1-0",
    // padded with eight dots to 20 characters.
    QString text =
        QString("%1 %2-%3").arg(Words[(row + column + page) % 10]).arg(page).arg(row * Columns + column);
    return text.leftJustified(20, '.');
}

} // namespace

TMetafile MakeTextHeavyPage(int pageNumber, int pageCount) {
    TMetafile page;
    page.SetWidth(PageWidth);
    page.SetHeight(PageHeight);
    TMetafileCanvas canvas(page, PixelsPerInch);
    QPainter& painter = canvas.Painter();
    painter.setFont(QFont("Arial", 14, QFont::Bold));
    painter.drawText(QPointF(60, 60),
                     QString("Customer balances, page %1 of %2").arg(pageNumber).arg(pageCount));
    painter.setFont(QFont("Arial", 9));
    painter.setPen(QPen(Qt::gray, 0.5));
    for (int row = 0; row < Rows; ++row) {
        // The last row's baseline falls at 100 + 47 * 20.5 = 1063.5 and its rule at 1068.5, clear
        // of the footer at 1100.
        double y = 100 + row * 20.5;
        for (int column = 0; column < Columns; ++column) {
            // Text takes the pen's colour, so black is restored after the gray rule of the row
            // before.
            painter.setPen(Qt::black);
            painter.drawText(QPointF(60 + column * 230, y), Cell(pageNumber, row, column));
        }
        painter.setPen(QPen(Qt::gray, 0.5));
        painter.drawLine(QPointF(60, y + 5), QPointF(734, y + 5));
    }
    painter.setFont(QFont("Times New Roman", 8));
    painter.drawText(QPointF(60, 1100), QString("Printed by the benchmark; page %1").arg(pageNumber));
    canvas.Finish();
    return page;
}

void WriteTextHeavyReport(const std::string& fileName, int pageCount, const std::string& emfFolder) {
    TQRPageList list;
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (int n = 1; n <= pageCount; ++n) {
        TMetafile page = MakeTextHeavyPage(n, pageCount);
        list.AppendPage(page);
        if (!emfFolder.empty()) {
            std::ofstream emf(emfFolder + "/page-" + std::to_string(n) + ".emf", std::ios::binary);
            emf.write(reinterpret_cast<const char*>(page.Bytes().data()),
                      std::streamsize(page.Bytes().size()));
            // A failed open also leaves the stream failed, so this check covers a missing folder
            // too; the exception leaves before the report file is written.
            if (!emf)
                throw std::runtime_error("cannot write the EMF pages into " + emfFolder);
        }
    }
    list.CommitHeader();
    list.WriteReportFile(fileName);
}

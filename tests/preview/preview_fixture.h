#pragma once

#include "printer/report_printer.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

// Report documents for the preview tests, made the way the viewer gets them:
// a report printer records A4 pages drawn with a painter, and can save them
// as a saved-report file.
namespace previewtest {

// Gives the viewer's preferences a fresh folder, pins the screen to 96
// pixels per inch and puts the recording printer double
// in place of the system's printing, for the application and for every report
// printer (A4 portrait by default).
void UseTestPlatform();

// A report printer is ended with Release(), never deleted.
struct PrinterRelease {
    void operator()(printer::TQRPrinter* printer) const { printer->Release(); }
};
using PrinterPtr = std::unique_ptr<printer::TQRPrinter, PrinterRelease>;

// Page n carries a band of its own colour across its top and its number.
QColor PageColour(int pageNumber);

enum class PageContent { Band, Text, Heavy };

// Heavy pages paint the square HeavyBlock of the page canvas (an inch from
// the top left, at 96 pixels per inch) in HeavyColour with hundreds of
// thousands of small rectangles, so that playing the page takes seconds.
inline const QRect HeavyBlock(96, 200, 500, 500);
QColor HeavyColour();

// Draws page `pageNumber` onto a page canvas of `pageSize` pixels. Text pages
// are full of small print, like a long listing.
void DrawPage(QPainter& canvas, QSize pageSize, int pageNumber, PageContent content);

// A report printer holding a Complete document of `pages` pages.
PrinterPtr MakeDocument(int pages, const QString& title = {}, PageContent content = PageContent::Band);
// A Complete document with one page of each content, in order.
PrinterPtr MakeDocument(const std::vector<PageContent>& pages);

// A report printer that is producing a document: `openPages` pages have been
// started, all but the last one are finished (ReadyPages = openPages - 1).
PrinterPtr StartDocument(int openPages);

// Runs `drive` on the application's modal window (a dialog, a message box)
// once it is up.
void WhenModalShows(std::function<void(QWidget*)> drive);

// Chooses the file type `nameFilter` in a file dialog's type box with the
// keyboard, as a user does.
void ChooseFileType(QWidget* fileDialog, const QString& nameFilter);

// Types a name into a file dialog's name box and presses Enter.
void TypeFileName(QWidget* fileDialog, const QString& name);

// Saves a document of `pages` pages as a saved-report file.
void WriteReport(const QString& fileName, int pages, PageContent content = PageContent::Band);

} // namespace previewtest

/*
 * Builds report documents by driving a real report printer, and operates dialogs for tests that
 * need them. Documents pass through one path: start the printer, begin each page and draw on its
 * canvas, then finish, or stop short to leave the last page open. Page sizes come from the
 * printer's paper and resolution, so the test platform has to be set up before a document is made.
 * The dialog helpers find their widgets by object name and send them key presses.
 */
#include "tests/preview/preview_fixture.h"

#include "platform/app_services.h"
#include "platform/device/application_printer.h"
#include "platform/device/recording_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace platform;
using namespace printer;

namespace previewtest {

void UseTestPlatform() {
    // The viewer's view preferences go to a folder of the test's own.
    static QTemporaryDir configuration;
    // The folder is static because QTemporaryDir deletes it on destruction; a plain local would be
    // gone when this function returns.
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    SetScreenPixelsPerInch(96);
    SetApplicationPrinter(std::make_unique<RecordingPrinter>());
    SetDevicePrinterFactory([] { return std::make_unique<RecordingPrinter>(); });
}

QColor PageColour(int pageNumber) {
    // Hue moves 67 degrees a page and wraps at 360: page 1 has 67, page 6 has 402 - 360 = 42. As
    // 67 and 360 share no factor, no hue repeats within 360 pages.
    return QColor::fromHsv((pageNumber * 67) % 360, 200, 220).toRgb();
}

QColor HeavyColour() {
    return QColor(20, 40, 160);
}

namespace {
// The block filled again and again, each time a pixel off the last, so that
// every record costs the player a fill of the whole block.
void DrawHeavyBlock(QPainter& canvas) {
    constexpr int Fills = 200000;
    // The offset alternates between 0 and 1, so the block's centre is covered by every fill, while
    // the painted area ends one pixel further right and down.
    for (int fill = 0; fill < Fills; ++fill)
        canvas.fillRect(HeavyBlock.translated(fill % 2, fill % 2), HeavyColour());
}
} // namespace

void DrawPage(QPainter& canvas, QSize pageSize, int pageNumber, PageContent content) {
    canvas.fillRect(QRect(0, 0, pageSize.width(), pageSize.height() / 10), PageColour(pageNumber));
    canvas.setPen(Qt::black);
    canvas.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    canvas.drawText(QPoint(40, pageSize.height() / 10 + 40), QStringLiteral("Page %1").arg(pageNumber));
    if (content == PageContent::Heavy)
        DrawHeavyBlock(canvas);
    if (content != PageContent::Text)
        return;
    canvas.setFont(QFont(QStringLiteral("Liberation Mono"), 7));
    const int lineHeight = 11;
    // On a page 1123 pixels high the band is 112, so lines run from y = 182 in steps of 11 while
    // below 1093, which makes 83 lines.
    for (int y = pageSize.height() / 10 + 70, line = 1; y < pageSize.height() - 30; y += lineHeight, ++line) {
        canvas.drawText(QPoint(40, y),
                        QStringLiteral("%1  %2  Item %3 of the listing, with quantities %4 and %5; "
                                       "amount %6.%7 carried")
                            .arg(line, 4)
                            .arg(pageNumber, 3)
                            .arg(line * 37 % 1000, 3)
                            .arg(line * 13 % 97, 2)
                            .arg(line * 7 % 53, 2)
                            .arg(line * 1234 % 99999, 5)
                            .arg(line % 100, 2, 10, QLatin1Char('0')));
    }
}

namespace {
void ProducePages(TQRPrinter& printer, const std::vector<PageContent>& pages) {
    const QSize pageSize(printer.XPixels(printer.PaperWidthTenths()),
                         printer.YPixels(printer.PaperLengthTenths()));
    for (size_t page = 0; page < pages.size(); ++page) {
        // The page must be begun before its canvas is asked for. Nothing here finishes the last
        // page; that is left to the caller.
        printer.NewPage();
        DrawPage(*printer.PageCanvas(), pageSize, int(page) + 1, pages[page]);
    }
}
} // namespace

PrinterPtr MakeDocument(int pages, const QString& title, PageContent content) {
    PrinterPtr printer(new TQRPrinter);
    printer->DocumentTitle = title;
    printer->StartDocument();
    // The count is converted to an unsigned size, so it must not be negative; 0 gives a finished
    // document without pages.
    ProducePages(*printer, std::vector<PageContent>(size_t(pages), content));
    printer->FinishDocument();
    return printer;
}

PrinterPtr MakeDocument(const std::vector<PageContent>& pages) {
    PrinterPtr printer(new TQRPrinter);
    printer->StartDocument();
    ProducePages(*printer, pages);
    printer->FinishDocument();
    return printer;
}

PrinterPtr StartDocument(int openPages) {
    PrinterPtr printer(new TQRPrinter);
    printer->StartDocument();
    ProducePages(*printer, std::vector<PageContent>(size_t(openPages), PageContent::Band));
    return printer;
}

void WhenModalShows(std::function<void(QWidget*)> drive) {
    // The timer fires once, from the next event loop to run, so call this before opening the
    // dialog, whose own loop then runs it. If no modal window is active by then, the check fails
    // and `drive` is not called.
    QTimer::singleShot(
        0,
        [drive] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            drive(modal);
        });
}

void ChooseFileType(QWidget* fileDialog, const QString& nameFilter) {
    auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    const int wanted = types->findText(nameFilter);
    // An unknown filter gives -1, an index the key presses below could never reach, so the loop
    // would not end.
    QVERIFY(wanted >= 0);
    types->setFocus();
    while (types->currentIndex() != wanted)
        QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

void TypeFileName(QWidget* fileDialog, const QString& name) {
    auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void WriteReport(const QString& fileName, int pages, PageContent content) {
    // The temporary printer lives until the end of this statement, so it is released only after
    // saving.
    MakeDocument(pages, {}, content)->SaveReportFile(fileName);
}

} // namespace previewtest

// The preview's find, select and copy, zoom and go-to-page, driven through
// the real program: a saved report opened with F1, then keys, wheel turns and
// mouse drags on its preview. Expected texts and hits come from the document
// layer reading the same file.
#include "app/principal.h"
#include "document/page_text.h"
#include "document/report_document.h"
#include "document/word_search.h"
#include "emf/format/metafile.h"
#include "preview/page_text_tools.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview_interface.h"
#include "preview/text_search.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/preview/drawn_page.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <set>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace document;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

namespace {
// The word searched for: a city and a surname of the sample, on several
// pages, typed without its accent and in another case.
const QString Word = QStringLiteral("SAO");

std::vector<WordHit> HitsInFile(const QString& fileName, const QString& word) {
    auto document = ReportDocument::Open(QFile::encodeName(fileName).toStdString());
    return SearchDocument(*document, {word}).hits;
}

PageText TextOfPage(const QString& fileName, int page) {
    auto document = ReportDocument::Open(QFile::encodeName(fileName).toStdString());
    return ReadPageText(*document->Page(page));
}

// Pixels in the box of the colour of the current hit's mark over white paper
// (strongly orange).
int OrangePixels(const QImage& page, const QRect& box) {
    int orange = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            orange += qRed(pixel) > 200 && qGreen(pixel) > 120 && qGreen(pixel) < 200 && qBlue(pixel) < 120;
        }
    return orange;
}
} // namespace

class ViewerToolsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPrincipal> m_principal;
    QTemporaryDir m_folder;
    QString m_report;

    // The sample report opened through F1 as a user opens it.
    TQRStandardPreview* OpenReport() {
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        m_principal->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_principal.get())); }();
        {
            ModalScript script({TypeFileName(m_report)});
            QTest::keyClick(m_principal.get(), Qt::Key_F1);
            [&] { QVERIFY(script.Done()); }();
        }
        [&] { QCOMPARE(OpenPreviews().size(), 1); }();
        TQRStandardPreview* preview = OpenPreviews().constFirst();
        preview->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(preview)); }();
        return preview;
    }

    static void Key(TQRStandardPreview* preview, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(preview->windowHandle(), key, modifiers);
    }

    static void Wheel(TQRStandardPreview* preview, int delta, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* image = preview->QRPreview->PageImage();
        const QPoint centre = preview->QRPreview->viewport()->rect().center();
        const QPointF at = image->mapFrom(preview->QRPreview->viewport(), centre);
        QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &event);
    }

    static TPageTextTools* TextTools(TQRStandardPreview* preview) {
        return preview->findChild<TPageTextTools*>();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        UseRecordingPrinters();
        m_report = m_folder.filePath(QStringLiteral("clientes.qrp"));
        WriteSample(m_report, 6);
    }

    void cleanup() {
        CloseOpenPreviews();
        m_principal.reset();
    }

    // Ctrl+F, the word typed: every hit of the report counted, the first one
    // shown and marked; Enter and F3 walk the hits across pages, Shift+F3
    // walks back; Esc in the bar closes the bar, then Esc closes the window.
    void findAcrossPages() {
        const std::vector<WordHit> expected = HitsInFile(m_report, Word);
        std::set<int> pages;
        for (const WordHit& hit : expected)
            pages.insert(hit.page);
        QVERIFY2(pages.size() >= 2, "the sample must hold the word on several pages");
        TQRStandardPreview* preview = OpenReport();
        TPageTextTools* tools = TextTools(preview);
        QWidget* bar = preview->findChild<QWidget*>(QStringLiteral("FindBar"));
        QVERIFY(bar != nullptr && !bar->isVisible());

        Key(preview, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        auto* field = bar->findChild<QLineEdit*>(QStringLiteral("FindField"));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, Word.toLower());
        QTRY_VERIFY(tools->Search()->PagesSearched() == 6 && !tools->Search()->Running());
        auto* count = bar->findChild<QLabel*>(QStringLiteral("FindCount"));
        QCOMPARE(count->text(), QStringLiteral("1 of %1").arg(expected.size()));
        QCOMPARE(tools->Search()->Hits().size(), expected.size());
        QCOMPARE(preview->QRPreview->PageNumber(), expected.front().page);

        // Walk forward with Enter in the field and F3 until the page changes.
        int walked = 0;
        while (preview->QRPreview->PageNumber() == expected.front().page) {
            Key(preview, walked % 2 == 0 ? Qt::Key_Return : Qt::Key_F3);
            ++walked;
            QCOMPARE(tools->CurrentHit(), walked);
        }
        const WordHit& reached = expected[size_t(walked)];
        QCOMPARE(preview->QRPreview->PageNumber(), reached.page);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page %1 of 6").arg(reached.page));
        QCOMPARE(count->text(), QStringLiteral("%1 of %2").arg(walked + 1).arg(expected.size()));

        // The current hit is marked over the page where its box lies.
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        const double scale =
            image->width() / ReportDocument::Open(m_report.toStdString())->PageSizeMm(1).width();
        const QRect box(QPoint(qRound(reached.box.left() * scale), qRound(reached.box.top() * scale)),
                        QPoint(qRound(reached.box.right() * scale), qRound(reached.box.bottom() * scale)));
        QVERIFY2(OrangePixels(previewtest::DrawnPage(*image), box) > box.width() * box.height() / 3,
                 "the current hit is not marked");

        Key(preview, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(tools->CurrentHit(), walked - 1);
        QCOMPARE(preview->QRPreview->PageNumber(), expected.front().page);

        Key(preview, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(preview->isVisible());
        // With the bar closed the marks are gone.
        preview->QRPreview->SetPageNumber(reached.page);
        QCOMPARE(OrangePixels(previewtest::DrawnPage(*image), box), 0);
        QPointer<TQRStandardPreview> window(preview);
        Key(preview, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull() || !window->isVisible());
    }

    // A drag over the top of page 1 selects the runs it covers; Ctrl+C puts
    // their lines on the clipboard. Select all on this page copies every line
    // of the page as the document layer reads it.
    void selectAndCopy() {
        TQRStandardPreview* preview = OpenReport();
        const PageText text = TextOfPage(m_report, 1);
        QVERIFY(!text.lines.empty());
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        const double pixelsPerMm =
            image->width() / ReportDocument::Open(m_report.toStdString())->PageSizeMm(1).width();
        // From above the first line to just below the third, across the page.
        const double top = text.lines[0].box.top() - 1;
        const double bottom = text.lines[2].box.bottom() - 0.2;
        const QPoint from(2, qRound(top * pixelsPerMm));
        const QPoint to(image->width() - 6, qRound(bottom * pixelsPerMm));
        QTest::mousePress(image, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(image, &move);
        QTest::mouseRelease(image, Qt::LeftButton, {}, to);
        QApplication::clipboard()->clear();
        Key(preview, Qt::Key_C, Qt::ControlModifier);
        QStringList firstLines;
        for (int i = 0; i < 3; ++i)
            firstLines.append(text.lines[size_t(i)].text);
        QCOMPARE(QApplication::clipboard()->text(), firstLines.join('\n'));

        TextTools(preview)->SelectAllOnPage();
        Key(preview, Qt::Key_C, Qt::ControlModifier);
        QStringList allLines;
        for (const TextLine& line : text.lines)
            allLines.append(line.text);
        QCOMPARE(QApplication::clipboard()->text(), allLines.join('\n'));
    }

    // The context menu's three commands; the page as an image is the page at
    // 100 %, the screen's resolution.
    void contextMenu() {
        TQRStandardPreview* preview = OpenReport();
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        QStringList offered;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions())
                offered.append(action->text() + (action->isEnabled() ? "" : " (off)"));
            menu->actions().last()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), image->mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(image, &event);
        QCOMPARE(offered, (QStringList{"Copy (off)", "Select all on this page", "Copy page as image"}));
        QTRY_COMPARE(QApplication::clipboard()->image().size(), QSize(794, 1123));
    }

    // Ctrl+wheel zooms by a step with the zoom buttons released; the wheel
    // at the bottom of a page goes on to the next page.
    void wheel() {
        TQRStandardPreview* preview = OpenReport();
        TQRPreview* control = preview->QRPreview;
        Wheel(preview, 120, Qt::ControlModifier);
        QCOMPARE(control->Zoom(), 125);
        QVERIFY(!preview->ZoomFit->isChecked() && !preview->Zoom100->isChecked() &&
                !preview->ZoomToWidth->isChecked());
        control->verticalScrollBar()->setValue(control->verticalScrollBar()->maximum());
        Wheel(preview, -120);
        QCOMPARE(control->PageNumber(), 2);
        QCOMPARE(control->verticalScrollBar()->value(), 0);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 2 of 6"));
        Wheel(preview, 120);
        QCOMPARE(control->PageNumber(), 1);
        QCOMPARE(control->verticalScrollBar()->value(), control->verticalScrollBar()->maximum());
    }

    // Ctrl+G, a page number typed, Enter: that page. A number past the last
    // page leaves OK disabled.
    void goToPage() {
        TQRStandardPreview* preview = OpenReport();
        bool refusedPastTheEnd = false;
        ModalScript script({[&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("PageField"));
            auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            field->clear();
            QTest::keyClicks(field, QStringLiteral("9"));
            refusedPastTheEnd = !ok->isEnabled();
            field->clear();
            QTest::keyClicks(field, QStringLiteral("5"));
            QTest::keyClick(field, Qt::Key_Return);
        }});
        Key(preview, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(script.Done());
        QVERIFY(refusedPastTheEnd);
        QCOMPARE(preview->QRPreview->PageNumber(), 5);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 5 of 6"));
    }
};

QRV_APP_TEST_MAIN(ViewerToolsTest)

#include "viewer_tools_test.moc"

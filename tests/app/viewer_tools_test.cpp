// The preview's find, select and copy, zoom and go-to-page, driven through
// the real program: a saved report opened with F1, then keys, wheel turns and
// mouse drags on its preview. Expected texts and hits come from the document
// layer reading the same file.
#include "app/principal.h"
#include "document/page_text.h"
#include "document/report_document.h"
#include "document/word_search.h"
#include "emf/format/metafile.h"
#include "preview/page_text_commands.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview_interface.h"
#include "preview/text_search.h"
#include "preview/viewer_state.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/preview/drawn_page.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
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

// A one-page report of names and mail addresses in a face whose letters
// differ in width, as the page's advances say: at 4 units a millimetre, an
// em of 10 mm, narrow letters 2 mm wide and the others 6 mm. The address
// is drawn as one string that begins with a blank.
struct NameLine {
    int y;
    std::u16string text;
    size_t surname; // where "Gonçalves" begins in text
};
const std::vector<NameLine> NameLines = {{300, u"Patrícia Gonçalves", 9},
                                         {500, u" patricia.goncalves@example.com", 10}};
constexpr size_t SurnameLength = 9;
constexpr int UnitsPerMm = 4;

std::vector<int32_t> Advances(const std::u16string& text) {
    std::vector<int32_t> dx;
    for (char16_t c : text)
        dx.push_back(std::u16string_view(u" iíltr.@").find(c) != std::u16string_view::npos ? 8 : 24);
    return dx;
}

void WriteNamesReport(const QString& fileName) {
    playertest::EmfWriter page(QSize(840, 1188));
    page.Font(1, -40, u"DejaVu Sans").Select(1).Add(EmfRecordType::SetTextAlign, {24});
    for (const NameLine& line : NameLines)
        page.Text(100, line.y, line.text, Advances(line.text));
    qrvtest::QrpRecipe report;
    report.pages = {page.Finish()};
    qrvtest::WriteFile(QFile::encodeName(fileName).toStdString(), qrvtest::BuildQrp(report));
}

// Where the glyphs of the surname lie in the line, in millimetres from the
// left of the page, as the advances place them.
std::pair<double, double> SurnameSpanMm(const NameLine& line) {
    const std::vector<int32_t> dx = Advances(line.text);
    int left = 100;
    for (size_t i = 0; i < line.surname; ++i)
        left += dx[i];
    int right = left;
    for (size_t i = line.surname; i < line.surname + SurnameLength; ++i)
        right += dx[i];
    return {double(left) / UnitsPerMm, double(right) / UnitsPerMm};
}

// The columns of the current hit's mark over white paper within rows
// [top, bottom]: first and last, or (-1, -1).
std::pair<int, int> OrangeColumns(const QImage& page, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        for (int y = std::max(0, top); y <= std::min(bottom, page.height() - 1); ++y) {
            const QRgb pixel = page.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 120 && qGreen(pixel) < 200 && qBlue(pixel) < 120) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    return {first, last};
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

    // The sample report (or another) opened through F1 as a user opens it.
    TQRStandardPreview* OpenReport(const QString& fileName = {}) {
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        m_principal->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_principal.get())); }();
        {
            ModalScript script({TypeFileName(fileName.isEmpty() ? m_report : fileName)});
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

    static PageTextCommands* TextTools(TQRStandardPreview* preview) {
        return preview->findChild<PageTextCommands*>();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        UseRecordingPrinters();
        m_report = m_folder.filePath(QStringLiteral("clientes.qrp"));
        WriteSample(m_report, 6);
    }

    // Each case opens the sample as if for the first time.
    void cleanup() {
        CloseOpenPreviews();
        m_principal.reset();
        QFile::remove(ViewerStateFile());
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
        PageTextCommands* tools = TextTools(preview);
        QWidget* bar = preview->findChild<QWidget*>(QStringLiteral("FindBar"));
        QVERIFY(bar != nullptr && !bar->isVisible());

        Key(preview, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        auto* field = bar->findChild<QLineEdit*>(QStringLiteral("FindField"));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, Word.toLower());
        QTRY_VERIFY(tools->Search()->PagesSearched() == 6 && !tools->Search()->Running());
        auto* count = bar->findChild<QLabel*>(QStringLiteral("FindCount"));
        QCOMPARE(count->text(), QStringLiteral("1 de %1").arg(expected.size()));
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
        QCOMPARE(count->text(), QStringLiteral("%1 de %2").arg(walked + 1).arg(expected.size()));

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

    // Typed while a later page is shown, the search counts every hit of the
    // report, and the one shown and marked is the first at or after that
    // page, numbered as it stands among all of them; Enter goes to the next.
    void findStartsAtThePageShown() {
        const std::vector<WordHit> expected = HitsInFile(m_report, Word);
        const int shown = expected.back().page;
        QVERIFY2(expected.front().page < shown, "the sample must hold the word before the page shown");
        const auto first = size_t(std::find_if(expected.begin(), expected.end(),
                                               [&](const WordHit& h) { return h.page >= shown; }) -
                                  expected.begin());
        TQRStandardPreview* preview = OpenReport();
        PageTextCommands* tools = TextTools(preview);
        preview->QRPreview->SetPageNumber(shown);
        preview->RefreshStatus();
        Key(preview, Qt::Key_F, Qt::ControlModifier);
        auto* bar = preview->findChild<QWidget*>(QStringLiteral("FindBar"));
        QTest::keyClicks(bar->findChild<QLineEdit*>(QStringLiteral("FindField")), Word);
        QTRY_VERIFY(tools->Search()->PagesSearched() == 6 && !tools->Search()->Running());
        QCOMPARE(tools->Search()->Hits().size(), expected.size());
        QCOMPARE(preview->QRPreview->PageNumber(), shown);
        QCOMPARE(tools->CurrentHit(), int(first));
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("FindCount"))->text(),
                 QStringLiteral("%1 de %2").arg(first + 1).arg(expected.size()));
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        const double scale =
            image->width() / ReportDocument::Open(m_report.toStdString())->PageSizeMm(shown).width();
        const QRectF& box = expected[first].box;
        const QRect pixels(QPoint(qRound(box.left() * scale), qRound(box.top() * scale)),
                           QPoint(qRound(box.right() * scale), qRound(box.bottom() * scale)));
        QVERIFY2(OrangePixels(previewtest::DrawnPage(*image), pixels) > pixels.width() * pixels.height() / 3,
                 "the first hit on the page shown is not marked");
        Key(preview, Qt::Key_Return);
        QCOMPARE(tools->CurrentHit(), int((first + 1) % expected.size()));
        QCOMPARE(preview->QRPreview->PageNumber(), expected[(first + 1) % expected.size()].page);
    }

    // The mark of a hit covers the word's glyphs where the page's advances
    // put them: in a name after narrow letters, and in an address drawn as
    // one string that begins with a blank, joined by punctuation.
    void hitMarksCoverTheGlyphs() {
        const QString names = m_folder.filePath(QStringLiteral("nomes.qrp"));
        WriteNamesReport(names);
        TQRStandardPreview* preview = OpenReport(names);
        PageTextCommands* tools = TextTools(preview);
        Key(preview, Qt::Key_F, Qt::ControlModifier);
        auto* bar = preview->findChild<QWidget*>(QStringLiteral("FindBar"));
        QTest::keyClicks(bar->findChild<QLineEdit*>(QStringLiteral("FindField")),
                         QStringLiteral("goncalves"));
        QTRY_VERIFY(tools->Search()->PagesSearched() == 1 && !tools->Search()->Running());
        const std::vector<WordHit>& hits = tools->Search()->Hits();
        QCOMPARE(hits.size(), NameLines.size());
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        const double scale = image->width() / 210.0;
        for (size_t i = 0; i < NameLines.size(); ++i) {
            const auto [left, right] = SurnameSpanMm(NameLines[i]);
            QVERIFY2(
                std::abs(hits[i].box.left() - left) < 0.3 && std::abs(hits[i].box.right() - right) < 0.3,
                qPrintable(QStringLiteral("line %1: the hit spans %2..%3 mm, the word's glyphs %4..%5 mm")
                               .arg(i + 1)
                               .arg(hits[i].box.left())
                               .arg(hits[i].box.right())
                               .arg(left)
                               .arg(right)));
            if (i > 0)
                Key(preview, Qt::Key_F3);
            QCOMPARE(tools->CurrentHit(), int(i));
            const double baseline = NameLines[i].y / double(UnitsPerMm);
            const auto [first, last] =
                OrangeColumns(previewtest::DrawnPage(*image), qRound((baseline - 6) * scale),
                              qRound((baseline + 1) * scale));
            QVERIFY(std::abs(first - left * scale) <= 2 && std::abs(last - right * scale) <= 2);
        }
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

    // A drag from inside one word to inside another takes the characters
    // between, not the whole strings; a double click takes the word.
    void selectCharactersAndWords() {
        const QString names = m_folder.filePath(QStringLiteral("nomes.qrp"));
        WriteNamesReport(names);
        TQRStandardPreview* preview = OpenReport(names);
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        const double scale = image->width() / 210.0;
        const NameLine& line = NameLines[0];
        const std::vector<int32_t> dx = Advances(line.text);
        // Just past the middle of character k of the line, in the image.
        auto pastMiddle = [&](size_t k) {
            int left = 100;
            for (size_t i = 0; i < k; ++i)
                left += dx[i];
            const double mm = (left + dx[k] * 0.75) / UnitsPerMm;
            return QPoint(qRound(mm * scale), qRound((line.y / double(UnitsPerMm) - 3) * scale));
        };
        const QPoint from = pastMiddle(2), to = pastMiddle(12);
        QTest::mousePress(image, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(image, &move);
        QTest::mouseRelease(image, Qt::LeftButton, {}, to);
        QApplication::clipboard()->clear();
        Key(preview, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("rícia Gonç"));

        QTest::mouseDClick(image, Qt::LeftButton, {}, pastMiddle(14));
        Key(preview, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Gonçalves"));
    }

    // The context menu's commands, in the viewer's language; the page as an
    // image is the page at 100 %, the screen's resolution.
    void contextMenu() {
        TQRStandardPreview* preview = OpenReport();
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        QStringList offered;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QAction* asImage = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                offered.append(action->text() + (action->isEnabled() ? "" : " (off)"));
                if (action->text() == QStringLiteral("Copiar página como imagem"))
                    asImage = action;
            }
            QVERIFY(asImage != nullptr);
            asImage->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), image->mapToGlobal(QPoint(50, 50)));
        QApplication::sendEvent(image, &event);
        QCOMPARE(offered, (QStringList{"Copiar (off)", "Selecionar tudo nesta página",
                                       "Copiar página como imagem", "Propriedades do documento…"}));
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

    // The page number and the zoom typed in the status bar: that page, that
    // zoom; they follow the page buttons. A page past the last changes
    // nothing.
    void pageAndZoomFields() {
        TQRStandardPreview* preview = OpenReport();
        auto* page = preview->findChild<QLineEdit*>(QStringLiteral("PageNumberField"));
        auto* zoom = preview->findChild<QLineEdit*>(QStringLiteral("ZoomField"));
        QVERIFY(page != nullptr && zoom != nullptr);
        QCOMPARE(page->text(), QStringLiteral("1"));
        page->setFocus();
        page->selectAll();
        QTest::keyClicks(page, QStringLiteral("4"));
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(preview->QRPreview->PageNumber(), 4);
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 4 of 6"));
        page->setFocus();
        page->selectAll();
        QTest::keyClicks(page, QStringLiteral("9"));
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(preview->QRPreview->PageNumber(), 4);
        QCOMPARE(page->text(), QStringLiteral("4"));
        zoom->setFocus();
        zoom->selectAll();
        QTest::keyClicks(zoom, QStringLiteral("150"));
        QTest::keyClick(zoom, Qt::Key_Return);
        QCOMPARE(preview->QRPreview->Zoom(), 150);
        QTRY_COMPARE(zoom->text(), QStringLiteral("150 %"));
        QTest::mouseClick(preview->ToolButton2, Qt::LeftButton);
        QTRY_COMPARE(page->text(), QStringLiteral("5"));
    }

    // Ctrl+S, Ctrl+O and Ctrl+W do what the save, open and close buttons do.
    void commandKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << "Save report";
        QTest::newRow("Ctrl+O opens") << int(Qt::Key_O) << "Load report";
        QTest::newRow("Ctrl+W closes") << int(Qt::Key_W) << QString();
    }
    void commandKeys() {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        QPointer<TQRStandardPreview> preview = OpenReport();
        QString title;
        {
            ModalScript script({[&](QWidget* modal) {
                title = modal->windowTitle();
                qobject_cast<QDialog*>(modal)->reject();
            }});
            Key(preview, Qt::Key(key), Qt::ControlModifier);
            if (!dialog.isEmpty())
                QTRY_VERIFY(script.Done());
        }
        if (dialog.isEmpty())
            QTRY_VERIFY(preview.isNull() || !preview->isVisible());
        else
            QCOMPARE(title, dialog);
    }

    // Tab goes through every button of the toolbar; the three zoom buttons
    // are one group, as radio buttons are: Tab reaches the pressed one, the
    // arrows the others.
    void keyboardReachesEveryButton() {
        TQRStandardPreview* preview = OpenReport();
        QSet<QWidget*> reached;
        preview->QRPreview->setFocus();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        const QList<QToolButton*> zoomButtons{preview->ZoomFit, preview->Zoom100, preview->ZoomToWidth};
        const auto tabbed = std::find_if(zoomButtons.begin(), zoomButtons.end(),
                                         [&](QToolButton* button) { return reached.contains(button); });
        QVERIFY(tabbed != zoomButtons.end());
        (*tabbed)->setFocus();
        for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}) {
            QTest::keyClick(QApplication::focusWidget(), arrow);
            reached.insert(QApplication::focusWidget());
        }
        for (QToolButton* button : preview->ToolBar1->findChildren<QToolButton*>())
            if (button->isEnabled())
                QVERIFY2(reached.contains(button), qPrintable(button->objectName()));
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

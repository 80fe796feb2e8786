// The standard preview window, driven as a user would: its toolbar, keys,
// status texts, file dialogs, printing, opening through the factory and
// closing.
#include "platform/device/recording_printer.h"
#include "platform/window_messages.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/preview_site_text.h"
#include "preview/standard_preview.h"
#include "preview/standard_preview_interface.h"
#include "preview/toolbar_images.h"
#include "tests/preview/preview_fixture.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

using previewtest::MakeDocument;
using previewtest::PrinterPtr;

namespace {
// Drives the preview window with clicks and keys and checks what its toolbar, status panels,
// dialogs and the recording print device show afterwards. Where the Window helper is used, the
// printer is declared before it, so the window goes first and never outlives the printer it shows.
// A click that opens a dialog or prints does not return until that is over, so whatever must act
// meanwhile, a WhenModalShows callback or a zero-interval timer, is set up before the click.
// Progress and page notices reach the window as events, so tests run processEvents before reading
// a panel.
const QString DefaultCaption = QString::fromUtf8("Corvanta - Visualizador de Relatórios");

// A preview window over a printer; freed at the end of the test unless it
// closed itself.
class Window {
public:
    // The constructor returns only after the window is active, so keys sent afterwards find a
    // focused window. A failed QVERIFY records the failure and leaves this constructor, not the
    // test that called it.
    explicit Window(TQRPrinter* printer) : m_window(new TQRStandardPreview(nullptr, printer)) {
        m_window->ShowWithStatus();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    // The QPointer turns null if the window was deleted by its own closing, and deleting null does
    // nothing, so tests may close the window and still let this run.
    ~Window() { delete m_window.data(); }
    TQRStandardPreview* operator->() const { return m_window; }
    TQRStandardPreview* get() const { return m_window; }

    // Sends the key to the native window handle and not to a widget, so shortcuts are tried first
    // and the key then goes to whichever widget has the focus, as with a real key press.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }
    QString Status(int panel) const { return m_window->StatusPanel(panel)->text(); }

private:
    QPointer<TQRStandardPreview> m_window;
};

// Plays the host report: when the preview closes it ends its use of the
// printer and releases it.
class Host : public QObject {
public:
    // Counts closing messages, so a test can tell one notice from none or from a repeated one.
    int closings = 0;

protected:
    // Handles the message events the preview posts to its host. The type check comes first because
    // the static_cast below is valid for a MessageEvent only; other events keep QObject's
    // handling.
    bool event(QEvent* event) override {
        if (event->type() != MessageEvent::EventType())
            return QObject::event(event);
        const auto* message = static_cast<MessageEvent*>(event);
        if (message->Msg == WM_QR_PREVIEWCLOSING) {
            ++closings;
            // The message carries the printer's address as an integer in LParam. Release has to be
            // the last use: ClosingReleasesThePrinter sees the printer gone after it, so the open
            // flag is cleared before.
            auto* printer = reinterpret_cast<TQRPrinter*>(message->LParam);
            printer->SetPreviewOpen(false);
            printer->Release();
        }
        // Message events count as handled whatever their Msg is, even those that are not the
        // closing message.
        return true;
    }
};

// Carries out pending deleteLater calls for all objects. processEvents leaves such deletions
// alone, so without this call a closed window would still exist when a test checks that it is
// gone.
void ProcessDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row with a fresh printer and window.
class StandardPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void ToolBarHoldsItsButtons_data();
    void ToolBarHoldsItsButtons();
    void OpensAtRealSizeWithRealSizePressed();
    void ToolBarFitsTheDesignWidth();
    void RestoredWindowIsCentred();
    void CaptionIsTheDocumentTitle_data();
    void CaptionIsTheDocumentTitle();
    void PrintIsEnabledForAFinishedDocumentOnly();

    void ZoomButtonsAreOneGroup_data();
    void ZoomButtonsAreOneGroup();
    void PageButtonsMoveAndRewriteTheStatus_data();
    void PageButtonsMoveAndRewriteTheStatus();
    void KeysPage_data();
    void KeysPage();
    void PageKeysDoNotScrollThePreview();

    void ProgressShowsInStepsOfFive();
    void PageNotificationEnablesPrinting();

    void LoadReplacesTheDocument();
    void LoadOfAMissingFileSaysSo();
    void SaveWritesAReportFileWithoutAsking();
    void PrintAndPrintSetupReachThePrinter();
    void PrintSetupDialogStoresTheChoices_data();
    void PrintSetupDialogStoresTheChoices();
    void PrintShowsProgressAndCanBeCancelled();
    void ClosingWhilePrintingDropsTheJob();

    void ClosingReleasesThePrinter_data();
    void ClosingReleasesThePrinter();
    void ClosingWithoutHostLeavesThePrinterDetached();
    void FactoryOpensTheWindow();
    void ModalWindowReturnsOnceClosed();
};

// Runs once before the other slots. The site text has to be set before a window opens, since the
// tests expect it in status panel 0 until progress replaces it.
void StandardPreviewTest::initTestCase() {
    previewtest::UseTestPlatform();
    // The application sets the site at start; the window shows what it was given.
    SetPreviewSiteText(QStringLiteral("www.corvanta.example.com"));
}

// Kind: "divider", "button", "zoom" (grouped check button) or "exit".
void StandardPreviewTest::ToolBarHoldsItsButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("image");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("position");
    int position = 0;
    // Takes the position from a counter that goes up by one per call, so the order of the calls
    // below is the expected toolbar order: ToolButton1 is 0, ZoomFit 1, and so on to ExitButton at
    // 16. A new item must be put in at its place, not at the end. An image of -1 means the item
    // has none. The texts go through fromUtf8 because they hold accented letters.
    const auto row = [&position](const char* name, const char* kind, const char* caption, const char* hint,
                                 int image, bool enabled) {
        QTest::newRow(name) << name << kind << QString::fromUtf8(caption) << QString::fromUtf8(hint) << image
                            << enabled << position++;
    };
    row("ToolButton1", "divider", "", "separador", -1, true);
    row("ZoomFit", "zoom", "Tamanho da tela", "Zoom para o tamanho da tela", 0, true);
    row("Zoom100", "zoom", "Tamanho real", "Zoom para o tamanho real", 1, true);
    row("ZoomToWidth", "zoom", "Largura da tela", "Zoom para a largura da tela", 2, true);
    row("Separator1", "divider", "", "", -1, true);
    row("FirstPage", "button", "Primeira", "Primeira página", 3, true);
    row("PreviousPage", "button", "Anterior", "Página anterior", 4, true);
    row("ToolButton2", "button", "Próxima", "Próxima página", 5, true);
    row("LastPage", "button", "Última", "Última página", 6, true);
    row("Separator2", "divider", "", "", -1, true);
    // Print setup and print are expected disabled because the test runs these rows on a document
    // that was started but not finished.
    row("PrintSetup", "button", "Configurar", "Configuração da impressora", 7, false);
    row("Print", "button", "Imprimir", "Imprimir", 8, false);
    row("Separator3", "divider", "", "", -1, true);
    // Image numbers need not follow the toolbar order: save comes before load here but uses image
    // 10, and load uses 9.
    row("SaveReport", "button", "Salvar relatório", "Salvar relatório", 10, true);
    row("LoadReport", "button", "Abrir relatório", "Abrir relatório salvo", 9, true);
    row("Separator4", "divider", "", "", -1, true);
    row("ExitButton", "exit", "&Fechar", "Fechar Janela", -1, true);
}

void StandardPreviewTest::ToolBarHoldsItsButtons() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, image);
    QFETCH(bool, enabled);
    QFETCH(int, position);
    // StartDocument leaves the document unfinished, which is the state the enabled column
    // describes.
    auto printer = previewtest::StartDocument(1);
    Window window(printer.get());
    // Wide enough for every caption under its image.
    window->showNormal();
    window->resize(1400, 579);
    // The new width may arrive by a later event, so it is waited for before the items are looked
    // at.
    QTRY_COMPARE(window->width(), 1400);
    QList<QWidget*> items;
    // Asks the toolbar for the widget behind each action, in action order, so that the index in
    // this list is the position on the bar. An item that is no toolbar action would give -1 and
    // fail the comparison.
    for (QAction* action : window->ToolBar1->actions())
        items.append(window->ToolBar1->widgetForAction(action));
    QWidget* item = window->ToolBar1->findChild<QWidget*>(name);
    QVERIFY(item != nullptr);
    QCOMPARE(items.indexOf(item), position);
    QCOMPARE(item->toolTip(), hint);
    auto* button = qobject_cast<QToolButton*>(item);
    // Compares both ways: a divider must not be a tool button, and the other kinds must be one.
    // Dividers are finished here, as the checks that follow concern buttons.
    QCOMPARE(button != nullptr, kind != "divider");
    if (button == nullptr)
        return;
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->isCheckable(), kind == "zoom");
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    if (image >= 0) {
        // Copies of one icon share a cache key, so equal keys show that the button uses this very
        // entry of the image list without comparing pixels.
        QCOMPARE(button->icon().cacheKey(), PreviewImages().at(image).cacheKey());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    } else {
        // With the dividers gone, only the exit button comes here: text only, at a fixed size.
        QVERIFY(button->icon().isNull());
        QCOMPARE(button->size(), QSize(120, 22));
    }
}

// The button pressed is the zoom in force: real size.
void StandardPreviewTest::OpensAtRealSizeWithRealSizePressed() {
    auto printer = MakeDocument(3);
    Window window(printer.get());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(window->Zoom100->isChecked());
    // The three buttons act as one group, so the one in force has to be the only one pressed.
    QVERIFY(!window->ZoomFit->isChecked() && !window->ZoomToWidth->isChecked());
    QCOMPARE(window->QRPreview->Zoom(), 100);
    QCOMPARE(window->QRPreview->ZoomMode(), TQRPreview::zmFixed);
    QVERIFY(window->QRPreview->PageImage()->PageReady());
    QCOMPARE(window.Status(0), QString("www.corvanta.example.com"));
    QCOMPARE(window.Status(1), QString("Page 1 of 3"));
    QVERIFY(window->StatusPanel(0)->width() >= 150);
    QCOMPARE(window->StatusBar->height(), 19);
    QCOMPARE(window->ShownProgress(), 0);
    // The printer points back at the preview control while the window is open;
    // ClosingWithoutHostLeavesThePrinterDetached checks that the link is cleared on closing.
    QCOMPARE(printer->PreviewClient.data(), window->QRPreview);
}

void StandardPreviewTest::CaptionIsTheDocumentTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("titled") << "Vendas de março"
                            << "Vendas de março";
    // An empty title falls back to the default caption, so the window does not open with an empty
    // title bar.
    QTest::newRow("untitled") << "" << DefaultCaption;
}

// At the window's design width every item is on the toolbar itself, the
// exit button and its Alt+F included, with no overflow menu: the images show
// without their captions there, and the captions come back once the window
// is wide enough.
void StandardPreviewTest::ToolBarFitsTheDesignWidth() {
    auto printer = MakeDocument(1);
    Window window(printer.get());
    window->showNormal();
    window->resize(652, 579);
    QTRY_COMPARE(window->width(), 652);
    // Lets the toolbar lay itself out for the new width before the button positions are read.
    QCoreApplication::processEvents();
    const QRect bar = window->ToolBar1->rect();
    // The search also finds Qt's own extension button, which shows only when items do not fit. It
    // must exist hidden or not at all, and it is left out of the visibility check for the rest.
    for (QToolButton* button : window->ToolBar1->findChildren<QToolButton*>()) {
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button")) {
            QVERIFY2(!button->isVisible(), "the toolbar overflows");
            continue;
        }
        // A button's geometry is in the toolbar's coordinates, as is rect(), so a button cut off
        // at the right edge fails here even if it counts as visible.
        QVERIFY2(button->isVisible() && bar.contains(button->geometry()), qPrintable(button->objectName()));
    }
    QCOMPARE(window->ZoomFit->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Goes wide and narrow again, so the switch of style is checked in both directions and not
    // just as the state after opening.
    window->resize(1400, 579);
    QTRY_COMPARE(window->ZoomFit->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    window->resize(652, 579);
    QTRY_COMPARE(window->ZoomFit->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Alt+F may delete the window outright or hide it first, so it is watched through a separate
    // QPointer and either outcome passes.
    QPointer<TQRStandardPreview> closing(window.get());
    window.Key(Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(closing == nullptr || !closing->isVisible());
}

// Restored from maximized, the window has its design size in the middle of
// the screen.
void StandardPreviewTest::RestoredWindowIsCentred() {
    auto printer = MakeDocument(1);
    Window window(printer.get());
    window->showNormal();
    // The state and the position change through events of the window system, so both are waited
    // for. The frame is compared, not the client area, as the title bar counts towards the centre.
    QTRY_VERIFY(!(window->windowState() & Qt::WindowMaximized));
    const QRect screen = window->screen()->availableGeometry();
    QTRY_COMPARE(window->frameGeometry().center(), screen.center());
}

void StandardPreviewTest::CaptionIsTheDocumentTitle() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    auto printer = MakeDocument(1, title);
    Window window(printer.get());
    QCOMPARE(window->windowTitle(), caption);
}

void StandardPreviewTest::PrintIsEnabledForAFinishedDocumentOnly() {
    // Both windows are open at once, each over its own printer, so one document being finished
    // must not enable printing in the other window.
    auto busy = previewtest::StartDocument(2);
    Window producing(busy.get());
    QVERIFY(!producing->Print->isEnabled());
    auto complete = MakeDocument(2);
    Window finished(complete.get());
    QVERIFY(finished->Print->isEnabled());
    QVERIFY(finished->PrintSetup->isEnabled());
}

// The window is maximized on an offscreen screen of 800 x 600.
void StandardPreviewTest::ZoomButtonsAreOneGroup_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::newRow("whole page") << "ZoomFit" << int(TQRPreview::zmFitPage);
    QTest::newRow("real size") << "Zoom100" << int(TQRPreview::zmFixed);
    QTest::newRow("page width") << "ZoomToWidth" << int(TQRPreview::zmFitWidth);
}

void StandardPreviewTest::ZoomButtonsAreOneGroup() {
    QFETCH(QString, button);
    QFETCH(int, mode);
    auto printer = MakeDocument(1);
    Window window(printer.get());
    // The window opens at zoom 100 with real size pressed. Without a different zoom first, the
    // real size row would pass even if its button did nothing.
    window->QRPreview->SetZoom(37);
    QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
    for (QToolButton* zoom : {window->ZoomFit, window->Zoom100, window->ZoomToWidth})
        QCOMPARE(zoom->isChecked(), zoom->objectName() == button);
    // The A4 page is 794 x 1123 pixels at 100 %.
    const QSize control = window->QRPreview->size();
    // Page width takes 90 % of the control's width, and whole page takes 95 % of each direction
    // and keeps the smaller. For a control of 794 x 500 pixels, page width gives 90, while whole
    // page compares 95 by width with 42 by height and gives 42.
    const int fitWidth = qRound(control.width() / 794.0 * 90);
    const int fitPage =
        std::min(qRound(control.width() / 794.0 * 95), qRound(control.height() / 1123.0 * 95));
    const int expected = mode == TQRPreview::zmFitPage    ? fitPage
                         : mode == TQRPreview::zmFitWidth ? fitWidth
                                                          : 100;
    QCOMPARE(int(window->QRPreview->ZoomMode()), mode);
    QCOMPARE(window->QRPreview->Zoom(), expected);
}

void StandardPreviewTest::PageButtonsMoveAndRewriteTheStatus_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("next") << 2 << "ToolButton2" << 3;
    // At either end of the four pages the move stops: next on page 4 stays at 4, and previous on
    // page 1 stays at 1.
    QTest::newRow("next on the last") << 4 << "ToolButton2" << 4;
    QTest::newRow("previous") << 3 << "PreviousPage" << 2;
    QTest::newRow("previous on the first") << 1 << "PreviousPage" << 1;
    QTest::newRow("first") << 3 << "FirstPage" << 1;
    QTest::newRow("last") << 2 << "LastPage" << 4;
}

void StandardPreviewTest::PageButtonsMoveAndRewriteTheStatus() {
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, page);
    auto printer = MakeDocument(4);
    Window window(printer.get());
    window->QRPreview->SetPageNumber(start);
    // Empties the page panel so that the text compared below must come from the click itself. This
    // matters most in the rows where the page does not change, as an old text would otherwise
    // still match.
    window->StatusPanel(1)->clear();
    QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
    QCOMPARE(window->QRPreview->PageNumber(), page);
    QCOMPARE(window.Status(1), QString("Page %1 of 4").arg(page));
}

void StandardPreviewTest::KeysPage_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("page");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The rows start from page 3 of 6. A plain Page Down gives 4, while Ctrl alone jumps to the
    // last page, 6.
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 4;
    QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << 6;
    // Shift or Alt held as well takes the jump away again, so the key moves by one page, to 4 and
    // not 6.
    QTest::newRow("Ctrl+Shift+Page Down") << int(Qt::Key_PageDown) << (ctrl | Qt::ShiftModifier) << 4;
    // The column holds a flag set, and Qt Test wants the exact type in a row, so a single modifier
    // has to be wrapped; the combined values already have that type.
    QTest::newRow("Alt+Page Down") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::AltModifier) << 4;
    // The keypad flag only says where the key sits, so it must not count as another modifier: Ctrl
    // with it still jumps to page 6.
    QTest::newRow("keypad Ctrl+Page Down") << int(Qt::Key_PageDown) << (ctrl | Qt::KeypadModifier) << 6;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 2;
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << ctrl << 1;
    QTest::newRow("Ctrl+Alt+Page Up") << int(Qt::Key_PageUp) << (ctrl | Qt::AltModifier) << 2;
    QTest::newRow("End") << int(Qt::Key_End) << none << 6;
    // Home and End go to the first and last page with or without a modifier in these rows, unlike
    // Page Up and Page Down.
    QTest::newRow("Shift+End") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 6;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 1;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << 1;
    QTest::newRow("other key") << int(Qt::Key_Down) << none << 3;
}

void StandardPreviewTest::KeysPage() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, page);
    auto printer = MakeDocument(6);
    Window window(printer.get());
    window->QRPreview->SetPageNumber(3);
    // Brings the panel in line with page 3 first, so the row with a key that does not page can
    // expect "Page 3 of 6" as well.
    window->RefreshStatus();
    window.Key(Qt::Key(key), modifiers);
    QCOMPARE(window->QRPreview->PageNumber(), page);
    QCOMPARE(window.Status(1), QString("Page %1 of 6").arg(page));
}

// The key goes on to the focused control, which must not also scroll.
void StandardPreviewTest::PageKeysDoNotScrollThePreview() {
    auto printer = MakeDocument(3);
    Window window(printer.get());
    // The preview must have the focus, or the key would not reach the control whose scrolling is
    // in question.
    window->QRPreview->setFocus();
    window.Key(Qt::Key_PageDown);
    QCOMPARE(window->QRPreview->PageNumber(), 2);
    QCOMPARE(window->QRPreview->verticalScrollBar()->value(), 0);
    // The counter-check: the arrow key does scroll, so the zero above shows that Page Down was
    // kept from scrolling, not that the control had no focus or no room to scroll.
    window.Key(Qt::Key_Down);
    QVERIFY(window->QRPreview->verticalScrollBar()->value() > 0);
}

// 3, 5, 9, 10, 100 show nothing, 5%, 5%, 10%, then empty; a second run never
// reaches 105, so its 0 and 100 only empty the panel.
void StandardPreviewTest::ProgressShowsInStepsOfFive() {
    auto printer = previewtest::StartDocument(1);
    Window window(printer.get());
    const QString site = window.Status(0);
    // Each pair is a reported percentage and the text expected after it. The panel changes when
    // the value is at least five above the last one shown: 3 is too little, 5 shows, 9 is only
    // four above 5, and 10 shows. At 100 the panel is emptied and does not go back to the site
    // text.
    const QList<QPair<int, QString>> steps = {{3, site}, {5, "5%"}, {9, "5%"}, {10, "10%"},
                                              {100, ""}, {0, ""},   {50, ""},  {100, ""}};
    for (const auto& [percent, shown] : steps) {
        printer->SetProgressPercent(percent);
        // Delivers this value's notice before the next is set, so each step is judged by itself.
        QCoreApplication::processEvents();
        QCOMPARE(window.Status(0), shown);
    }
    // The last value shown stays at 100 after the first run, which is why the 50 of the second run
    // brought no text.
    QCOMPARE(window->ShownProgress(), 100);
}

void StandardPreviewTest::PageNotificationEnablesPrinting() {
    auto printer = previewtest::StartDocument(2);
    Window window(printer.get());
    // Adds a third page to the two already there. A new page updates the count in the status, but
    // printing stays disabled until the document is finished.
    printer->NewPage();
    QCoreApplication::processEvents();
    QVERIFY(!window->Print->isEnabled() && !window->PrintSetup->isEnabled());
    QCOMPARE(window.Status(1), QString("Page 1 of 3"));
    printer->FinishDocument();
    QCoreApplication::processEvents();
    QVERIFY(window->Print->isEnabled() && window->PrintSetup->isEnabled());
}

void StandardPreviewTest::LoadReplacesTheDocument() {
    QTemporaryDir folder;
    previewtest::WriteReport(folder.filePath("other.qrp"), 5);
    auto printer = MakeDocument(3);
    Window window(printer.get());
    // Brings the shown progress to 5, so the check at the end can tell that loading a report
    // leaves it as it was.
    printer->SetProgressPercent(5);
    QCoreApplication::processEvents();
    // Leaves page 1, so that the return to page 1 after loading is a real change.
    window->QRPreview->SetPageNumber(2);
    // The callback has to be in place before the click, since the click stays inside the dialog
    // until it closes. A failed check in the callback leaves only the callback, not the test.
    previewtest::WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QString("Load report"));
        QCOMPARE(dialog->nameFilters(), QStringList{"Report file (*.QRP)"});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        previewtest::TypeFileName(dialog, folder.filePath("other.qrp"));
    });
    QTest::mouseClick(window->LoadReport, Qt::LeftButton);
    QCOMPARE(printer->TotalPages(), 5);
    QCOMPARE(window->QRPreview->PageNumber(), 1);
    QCOMPARE(window.Status(1), QString("Page 1 of 5"));
    QVERIFY(window->QRPreview->PageImage()->PageReady());
    QVERIFY(window->Print->isEnabled());
    QVERIFY(window->PrintSetup->isEnabled());
    // The print setup handler must still be set after loading, or the enabled button would have
    // nothing to call.
    QVERIFY(printer->PrintSetupRequested);
    QCOMPARE(window->ShownProgress(), 5);
}

void StandardPreviewTest::LoadOfAMissingFileSaysSo() {
    QTemporaryDir folder;
    auto printer = MakeDocument(3);
    Window window(printer.get());
    window->QRPreview->SetPageNumber(2);
    window->RefreshStatus();
    QString message;
    previewtest::WhenModalShows([&](QWidget* dialog) {
        // The message box appears once the file dialog has closed, so its callback is set up
        // inside the first one, before the name is typed; typing the name also confirms the
        // dialog.
        previewtest::WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            message = box->text();
            QCOMPARE(box->buttons().size(), 1);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        previewtest::TypeFileName(dialog, folder.filePath("missing.QRP"));
    });
    QTest::mouseClick(window->LoadReport, Qt::LeftButton);
    QCOMPARE(message, QString("File does not exist"));
    // A failed load leaves the open document alone: the page count, the page shown and the status
    // are those from before.
    QCOMPARE(printer->TotalPages(), 3);
    QCOMPARE(window->QRPreview->PageNumber(), 2);
    QCOMPARE(window.Status(1), QString("Page 2 of 3"));
}

// A bare name gets the default extension, and an existing file is replaced
// with no question asked.
void StandardPreviewTest::SaveWritesAReportFileWithoutAsking() {
    QTemporaryDir folder;
    // Puts a report of one page where the save will go. Four pages read back afterwards show that
    // this file was replaced.
    previewtest::WriteReport(folder.filePath("saved.QRP"), 1);
    auto printer = MakeDocument(4);
    Window window(printer.get());
    previewtest::WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QString("Save report"));
        QCOMPARE(dialog->nameFilters(), (QStringList{"Report file(*.QRP)", "PDF file (*.PDF)"}));
        QCOMPARE(dialog->defaultSuffix(), QString("QRP"));
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The folder is set before the name is typed, so that the bare name "saved" means a file
        // in the temporary folder.
        dialog->setDirectory(folder.path());
        previewtest::TypeFileName(dialog, "saved");
    });
    QTest::mouseClick(window->SaveReport, Qt::LeftButton);
    // A second printer reads the file, so the page count comes from the disk and not from the
    // document in memory.
    PrinterPtr reader(new TQRPrinter);
    reader->LoadReportFile(folder.filePath("saved.QRP"));
    QCOMPARE(reader->TotalPages(), 4);
}

void StandardPreviewTest::PrintAndPrintSetupReachThePrinter() {
    auto printer = MakeDocument(3);
    bool setupAsked = false;
    // Set before the window is built, because the window supplies its own handler when the
    // document has none. The click on print setup must reach this one.
    printer->PrintSetupRequested = [&](QObject*) { setupAsked = true; };
    Window window(printer.get());
    QTest::mouseClick(window->Print, Qt::LeftButton);
    // Casting to a reference throws if the device is not the recording one, so a wrong test
    // platform stops the test here.
    const auto& device = dynamic_cast<const RecordingPrinter&>(printer->DevicePrinter());
    QCOMPARE(device.Jobs().size(), size_t(1));
    QCOMPARE(device.Jobs().front().Pages.size(), size_t(3));
    printer->SetReadyPages(3);
    QCoreApplication::processEvents();
    QTest::mouseClick(window->PrintSetup, Qt::LeftButton);
    QVERIFY(setupAsked);
}

// A document without a print setup of its own gets the print dialog: it
// offers the document's pages, and what is confirmed there goes into the
// report printer for the next print; cancel changes nothing.
void StandardPreviewTest::PrintSetupDialogStoresTheChoices_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("copies");
    QTest::newRow("pages 2 to 3, two copies") << true << 2 << 3 << 2;
    // Cancel must leave the printer at its starting values: no page range, written as 0 and 0, and
    // one copy.
    QTest::newRow("cancelled") << false << 0 << 0 << 1;
}

void StandardPreviewTest::PrintSetupDialogStoresTheChoices() {
    QFETCH(bool, confirm);
    QFETCH(int, firstPage);
    QFETCH(int, lastPage);
    QFETCH(int, copies);
    auto printer = MakeDocument(4);
    Window window(printer.get());
    // The document came without a handler, so this one was put in by the window.
    QVERIFY(printer->PrintSetupRequested);
    int offered = 0;
    previewtest::WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        offered = dialog->maxPage();
        // The fields are found by the object names used inside Qt's own print dialog. They are
        // filled in the same way for both rows, so the cancelled row shows that the entries are
        // dropped and not that there were none.
        modal->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        modal->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
        modal->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
        modal->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    QTest::mouseClick(window->PrintSetup, Qt::LeftButton);
    QCOMPARE(offered, 4);
    QCOMPARE(printer->FirstPage, firstPage);
    QCOMPARE(printer->LastPage, lastPage);
    QCOMPARE(printer->DeviceSettings().Copies(), copies);
}

// While pages go to the printer the progress panel shows how far it got and a
// cancel button is there; cancel stops the job after that page, and the next
// print is whole again.
void StandardPreviewTest::PrintShowsProgressAndCanBeCancelled() {
    auto printer = MakeDocument(4);
    Window window(printer.get());
    const auto& device = dynamic_cast<const RecordingPrinter&>(printer->DevicePrinter());
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("CancelPrint"));
    // The cancel button may not exist before the first print, or it may exist hidden; both are
    // fine here.
    QVERIFY(cancel == nullptr || !cancel->isVisible());
    QString progressAfterFirstPage;
    QTimer watch;
    // A timer with interval 0 fires whenever events are processed. It therefore gets its turn
    // between pages, provided the print loop lets events run.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        if (device.CountCalls(QStringLiteral("NewPage")) < 1)
            return;
        // Stopped before the click below, so that the callback cannot run a second time while the
        // job winds down.
        watch.stop();
        progressAfterFirstPage = window.Status(0);
        auto* button = window->findChild<QPushButton*>(QStringLiteral("CancelPrint"));
        QVERIFY(button != nullptr && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("&Cancelar"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(window->Print, Qt::LeftButton);
    // One page of four done is 25 %. The text was taken during printing, as the panel is empty
    // again by the time the click returns.
    QCOMPARE(progressAfterFirstPage, QStringLiteral("25%"));
    QCOMPARE(device.Jobs().size(), size_t(1));
    QVERIFY(device.Jobs().front().Aborted);
    QCOMPARE(device.CountCalls(QStringLiteral("NewPage")), 2); // stopped once page 2 was drawn
    QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("CancelPrint"))->isVisible());
    // The request must not outlive its job, or the next print would be cancelled at once.
    QVERIFY(!printer->CancelRequested());
    QCOMPARE(window.Status(0), QString()); // no percentage left from the cancelled print

    QString progressOfSecondPrint;
    QTimer watchSecond;
    watchSecond.setInterval(0);
    connect(&watchSecond, &QTimer::timeout, [&] {
        // The device counts calls over all jobs. The cancelled print left 2, so the third NewPage
        // is the first one of this print.
        if (device.CountCalls(QStringLiteral("NewPage")) < 3)
            return;
        watchSecond.stop();
        progressOfSecondPrint = window.Status(0);
    });
    watchSecond.start();
    QTest::mouseClick(window->Print, Qt::LeftButton);
    QCOMPARE(progressOfSecondPrint, QStringLiteral("25%"));
    QCOMPARE(device.Jobs().size(), size_t(2));
    // A complete job is ended and not aborted, with all four pages; nothing of the cancelled one
    // carries over.
    QVERIFY(device.Jobs().back().Ended && !device.Jobs().back().Aborted);
    QCOMPARE(device.Jobs().back().Pages.size(), size_t(4));
}

// Closing the window while it prints drops the job: nothing half-sent goes
// on to the printer.
void StandardPreviewTest::ClosingWhilePrintingDropsTheJob() {
    auto printer = MakeDocument(4);
    // Created without the Window helper, as the window deletes itself on closing and that deletion
    // is part of the check.
    auto* window = new TQRStandardPreview(nullptr, printer.get());
    window->show();
    const auto& device = dynamic_cast<const RecordingPrinter&>(printer->DevicePrinter());
    QTimer watch;
    watch.setInterval(0);
    QPointer<TQRStandardPreview> guard(window);
    connect(&watch, &QTimer::timeout, [&] {
        if (device.CountCalls(QStringLiteral("NewPage")) < 1)
            return;
        watch.stop();
        // Closes the window while its own print click is still running. The deletion has to wait
        // until that call has returned, so the guard is expected to turn null only at the end of
        // the test.
        guard->close();
    });
    watch.start();
    QTest::mouseClick(window->Print, Qt::LeftButton);
    QCOMPARE(device.Jobs().size(), size_t(1));
    QVERIFY(device.Jobs().front().Aborted);
    // An ended job would go on to the printer as a short print, so aborted alone is not enough: it
    // must not have been ended either.
    QVERIFY(!device.Jobs().front().Ended);
    QCOMPARE(device.CountCalls(QStringLiteral("NewPage")), 2); // stopped once page 2 was drawn
    QTRY_VERIFY(guard.isNull());
}

void StandardPreviewTest::ClosingReleasesThePrinter_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "button";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Shift+Esc") << "Shift+Esc";
    QTest::newRow("Alt+F") << "Alt+F";
    QTest::newRow("window close") << "close";
}

void StandardPreviewTest::ClosingReleasesThePrinter() {
    QFETCH(QString, how);
    Host host;
    // The test gives up ownership here because the host releases the printer on closing; a smart
    // pointer would free it a second time. The QPointer only watches it.
    QPointer<TQRPrinter> printer = MakeDocument(2).release();
    printer->HostReport = &host;
    auto* opened = new TQRStandardPreview(nullptr, printer);
    QPointer<TQRStandardPreview> window = opened;
    // Wide enough for the whole toolbar (the offscreen screen is 800 wide).
    opened->setWindowState(Qt::WindowNoState);
    opened->resize(1280, 800);
    opened->ShowWithStatus();
    opened->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(opened));
    if (how == "button") {
        QTest::mouseClick(opened->ExitButton, Qt::LeftButton);
    } else if (how == "close") {
        opened->close();
    } else {
        const bool alt = how == "Alt+F";
        // Alt+F presses the exit button by its shortcut letter, and Esc closes with or without
        // Shift.
        QTest::keyClick(opened->windowHandle(), alt ? Qt::Key_F : Qt::Key_Escape,
                        alt                  ? Qt::AltModifier
                        : how == "Shift+Esc" ? Qt::ShiftModifier
                                             : Qt::NoModifier);
    }
    // The closing message is posted, so it is waited for, and there must be exactly one however
    // the window was closed. A second would make the host use a printer it has already released.
    QTRY_COMPARE(host.closings, 1);
    QVERIFY(printer.isNull());
    // The printer goes with the host's message, but the window itself waits for deleteLater, so
    // that is carried out before checking.
    ProcessDeferredDeletes();
    QVERIFY(window.isNull());
}

void StandardPreviewTest::ClosingWithoutHostLeavesThePrinterDetached() {
    auto printer = MakeDocument(2);
    QPointer<TQRStandardPreview> window = new TQRStandardPreview(nullptr, printer.get());
    window->ShowWithStatus();
    QVERIFY(printer->PreviewOpen());
    window->close();
    ProcessDeferredDeletes();
    QVERIFY(window.isNull());
    // With no host to tell, the window itself ends the preview. The printer stays with the test,
    // no longer marked open and with no pointer to the deleted control.
    QVERIFY(!printer->PreviewOpen());
    QVERIFY(printer->PreviewClient.isNull());
}

void StandardPreviewTest::FactoryOpensTheWindow() {
    // OpenPreview creates whatever preview class is registered, so the standard one has to be
    // registered first.
    RegisterStandardPreview();
    auto printer = MakeDocument(2, "Estoque");
    printer->OpenPreview();
    TQRStandardPreview* opened = nullptr;
    // The window is looked for among the top-level widgets, since the test gets no pointer from
    // OpenPreview. Only a visible one counts, which passes over a closed window still waiting for
    // its deletion.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TQRStandardPreview*>(widget); preview && preview->isVisible())
            opened = preview;
    QVERIFY(opened != nullptr);
    QCOMPARE(opened->ReportPrinter(), printer.get());
    QCOMPARE(opened->windowTitle(), QString("Estoque"));
    QCOMPARE(opened->StatusPanel(1)->text(), QString("Page 1 of 2"));
    QVERIFY(!opened->isModal());
    // Deleted by hand because no helper owns it, and before the printer it shows goes out of
    // scope.
    delete opened;
    // The registration outlives this test, so it is emptied again to keep later tests from
    // depending on it.
    SetPreviewInterfaceClass({});
}

void StandardPreviewTest::ModalWindowReturnsOnceClosed() {
    auto printer = MakeDocument(2);
    // The modal call below blocks until the window closes, so the callback that closes it has to
    // be waiting already.
    previewtest::WhenModalShows([](QWidget* modal) {
        QVERIFY(qobject_cast<TQRStandardPreview*>(modal) != nullptr);
        modal->close();
    });
    QPointer<QObject> window = TQRStandardPreviewInterface().ShowPreviewWindowModal(printer.get());
    // On return the window is hidden but still exists, so the caller can look at it until pending
    // deletions are carried out; only then does the QPointer turn null.
    QVERIFY(window != nullptr);
    QVERIFY(!qobject_cast<QWidget*>(window.data())->isVisible());
    ProcessDeferredDeletes();
    QVERIFY(window.isNull());
    QVERIFY(!printer->PreviewOpen());
}

// Supplies main with a QApplication and runs the class. The .moc file has to be included after it
// because a class with Q_OBJECT defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(StandardPreviewTest)

#include "standard_preview_test.moc"

// The About, calendar, product and exit confirmation windows: every control
// where the designs put it, the window settings, the keys and the links.

#include "app/calendario.h"
#include "app/contact_settings.h"
#include "app/finalizar.h"
#include "app/link_label.h"
#include "app/picture_box.h"
#include "app/produtos.h"
#include "app/sobre.h"
#include "tests/app/app_test_support.h"

#include <QCalendarWidget>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <memory>

using namespace platform;
using namespace app;

using namespace ContactSettings;

namespace {

// Builds a window from its object name, with no Qt parent, so the returned pointer is its sole
// owner. A name that matches none of the three checks yields TFinalizar instead of an error;
// windowSettings compares objectName() with the row, which exposes a mistyped name there.
std::unique_ptr<TForm> MakeWindow(const QString& name) {
    if (name == QLatin1String("Sobre"))
        return std::make_unique<TSobre>(nullptr);
    if (name == QLatin1String("Calendario"))
        return std::make_unique<TCalendario>(nullptr);
    if (name == QLatin1String("produtos2"))
        return std::make_unique<Tprodutos2>(nullptr);
    return std::make_unique<TFinalizar>(nullptr);
}

// Tries the widget kinds one after another, because QLabel and QAbstractButton use text() while
// QGroupBox uses title(). Another kind of widget gives a null string, which compares equal to an
// empty one.
QString TextOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return {};
}

// Turns a contact constant into a QString, so that a literal joined to it with + becomes string
// concatenation and not pointer arithmetic.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// Brings a window to the state the key tests need. They send keys to QApplication::focusWidget(),
// which is null until the window is active and a child has received the focus.
void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Polled, because the focus can arrive through the event loop some time after the window
    // becomes active.
    QTRY_VERIFY(QApplication::focusWidget());
}

const QColor Blue(0, 0, 255);
// Not Qt::green, which is (0, 255, 0).
const QColor Green(0, 128, 0);
const QColor Grey(128, 128, 128);
const QColor Black(0, 0, 0);

// Font flags of the controls table.
enum Style { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

} // namespace

// Receives the links the windows hand to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Kept in the order of opening and shared by the link tests, so a test clears it before its
    // click to avoid counting links from earlier rows.
    QList<QUrl> Opened;

public slots:
    // Called by name through QDesktopServices::setUrlHandler, so it must stay a slot that takes
    // one QUrl; renaming it means changing the string in initTestCase.
    void Open(const QUrl& url) { Opened << url; }
};

// Qt Test runs the private slots in order of declaration and repeats a test for each row of its
// _data partner. The tests build their own windows, so m_urls is the state that carries over from
// one to the next.
class WindowsTest : public QObject {
    Q_OBJECT

    UrlRecorder m_urls;

    // Adds one row to the controls table, named like "Sobre.Label1". Several values switch a check
    // off: a width or height of -1, a null text ({}) and an invalid colour ({}). A null parent
    // becomes an empty string and means that the control sits directly on the form. The font size
    // and style are checked for every row, so the defaults of 11 pixels and Plain are expectations
    // too.
    static void AddControl(const char* window, const char* control, QRect rect, const QString& text,
                           int pixels = 11, int style = Plain, QColor colour = {},
                           const char* parent = nullptr) {
        // The values go in the column order of controls_data, not in parameter order: parent is
        // the last parameter but the third column.
        QTest::addRow("%s.%s", window, control) << QString(window) << QString(control) << QString(parent)
                                                << rect << text << pixels << style << colour;
    }

    // Positions are relative to the parent and may overlap: imagem covers x 16 to 72, while Label1
    // starts at 56.
    static void AddAboutControls() {
        AddControl("Sobre", "imagem", {16, 16, 57, 41}, {});
        // Style flags combine as bits: Bold | Underline is 1 | 4 = 5, which controls() takes apart
        // again, so Italic (2) is expected to be off.
        AddControl("Sobre", "Label1", {56, 16, -1, -1}, "Corvanta", 24, Bold | Underline, Blue);
        AddControl("Sobre", "Label4", {56, 48, -1, -1}, "Visualizador de Relatórios", 13, Plain, Grey);
        // Black is given explicitly, so this label's colour is checked; Label11 on the next row
        // leaves it out and may have any colour.
        AddControl("Sobre", "Label2", {216, 64, -1, -1}, "Versão:", 13, Italic, Black);
        AddControl("Sobre", "Label11", {272, 64, -1, -1}, "1.1", 13);
        // A bevel has no text, so {} skips that check, but its font must still match the defaults.
        AddControl("Sobre", "Bevel1", {56, 80, 233, 2}, {});
        AddControl("Sobre", "Label6", {56, 96, -1, -1}, "Visualizador de Relatórios (*.QRP)");
        AddControl("Sobre", "Label5", {56, 112, -1, -1}, "Desenvolvimento: " + U(DeveloperName));
        AddControl("Sobre", "Label9", {56, 128, -1, -1}, "Apoio Técnico: " + U(SupportName));
        AddControl("Sobre", "Bevel2", {56, 144, 233, 2}, {});
        AddControl("Sobre", "Label7", {56, 160, -1, -1}, U(MakerName), 11, Bold | Underline);
        AddControl("Sobre", "Label3", {56, 176, -1, -1}, U(MakerSite), 11, Underline, Blue);
        AddControl("Sobre", "Label8", {56, 192, -1, -1}, U(DeveloperMail), 11, Underline, Blue);
        AddControl("Sobre", "Label10", {56, 208, -1, -1}, U(DeveloperPhone));
        AddControl("Sobre", "Label12", {56, 224, -1, -1}, "MSN: " + U(MessengerAddress));
        // The trailing space belongs to the caption, since texts are compared exactly. The address
        // beside it is a separate control because it is a link with its own colour and underline.
        AddControl("Sobre", "Label14", {56, 240, -1, -1}, "Skype: ");
        AddControl("Sobre", "Label13", {96, 240, -1, -1}, U(CallAddress), 11, Underline, Blue);
        // The ampersand stays in text() and defines the Alt+O mnemonic that aboutClosesWithAltO
        // presses.
        AddControl("Sobre", "Button1", {232, 272, 81, 25}, "&Ok");
    }

    // The calendar's button ends at 156 + 25 = 181, the client height expected in
    // windowSettings_data, so the two tables have to change together.
    static void AddCalendarAndExitControls() {
        AddControl("Calendario", "MonthCalendar1", {0, 0, 193, 153}, {});
        AddControl("Calendario", "Fechar", {0, 156, 193, 25}, "Fechar");
        AddControl("Finalizar", "Image1", {16, 8, 41, 41}, {});
        AddControl("Finalizar", "Label1", {64, 16, -1, -1}, "Deseja sair do sistema?", 13);
        AddControl("Finalizar", "Sim", {40, 56, 73, 25}, "Sim");
        AddControl("Finalizar", "nao", {120, 56, 81, 25}, "Não");
    }

    // Controls that sit directly on the product form. The contents of GroupBox1 are listed in
    // AddConsultantControls, because their coordinates start at the box.
    static void AddProductControls() {
        const char* p = "produtos2";
        AddControl(p, "Image1", {24, 8, 57, 49}, {});
        // This label has the same object name as its window; the lookup searches children, so it
        // finds the label. Its width is fixed at 521 and its height left open, which also skips
        // the comparison with sizeHint(); hints() checks that the text is centred in that width.
        AddControl(p, "produtos2", {64, 8, 521, -1}, "Corvanta - Gestão de Programa de Fidelidade", 24,
                   Bold | Underline, Blue);
        AddControl(p, "Label1", {64, 40, -1, -1}, "Implemente um sistema fidelidade no seu negócio", 13,
                   Plain, Grey);
        AddControl(p, "Label21", {376, 40, -1, -1}, "::", 11, Bold);
        AddControl(p, "Label4", {400, 40, -1, -1}, U(MakerSite), 11, Underline, Blue);
        AddControl(p, "Bevel1", {8, 64, 785, 2}, {});
        AddControl(p, "Label6", {8, 72, -1, -1}, "Software para fidelizar clientes.", 11, Bold | Underline);
        AddControl(p, "Label7", {8, 96, -1, -1}, "- Sistema completo de Fidelidade por pontuação;");
        AddControl(p, "Label9", {8, 112, -1, -1}, "- Possui Fidelidade por produtos/serviços também;");
        AddControl(p, "Label8", {8, 128, -1, -1},
                   "- Dezenas de relatórios (Aniversariantes, clientes inativos, etc);");
        AddControl(p, "Label11", {8, 144, -1, -1},
                   "- Ranking de Clientes, para determinar os mais rentáveis;");
        AddControl(p, "Label12", {8, 160, -1, -1}, "- Etiquetas para Mala Direta;");
        AddControl(p, "Label2", {8, 176, -1, -1}, "- Permite cadastrar E-Mail do cliente;");
        AddControl(p, "Label3", {8, 192, -1, -1}, "- Suporta qualque tipo de Cartão Fidelidade;");
        AddControl(p, "Label10", {8, 208, -1, -1},
                   "- Permite ter sistema fidelidade sem a necessidade  de cartões;");
        AddControl(p, "Label13", {8, 224, -1, -1},
                   "- Permite o registro de produtos/serviços utilizados pelo cliente;");
        AddControl(p, "Label28", {8, 240, -1, -1},
                   "- Solução completa em CRM (Customer Relationship Management).");
        AddControl(p, "Label16", {8, 272, -1, -1},
                   "Viste nosso site e conheça mais sobre o software, baixe a ");
        // The leading space is part of the caption and must be kept for the exact comparison.
        AddControl(p, "Label17", {8, 288, -1, -1},
                   " versão de avaliação e conheça as ferramentas do programa.");
        AddControl(p, "Label18", {16, 304, -1, -1}, U(ProductPage), 11, Underline, Blue);
        // The caption is the group box title, which TextOf reads through title(); the spaces at
        // both ends count.
        AddControl(p, "GroupBox1", {8, 320, 321, 81}, " Consultores ");
        AddControl(p, "fifi", {336, 88, 449, 329}, {});
        AddControl(p, "Label14", {24, 408, -1, -1},
                   "\"Fidelize seu cliente, use essa importante ferramenta no seu negócio e veja seus lucros "
                   "aumentarem.\"",
                   11, Bold);
        AddControl(p, "Bevel2", {8, 432, 785, 2}, {});
        AddControl(p, "Button2", {672, 440, 89, 25}, "Fechar");
    }

    // Positions here are relative to GroupBox1, which stands at (8, 320). Label22 at (48, 32) is
    // therefore at (56, 352) in the window. Since the parent is the last parameter, size, style
    // and colour have to be spelled out even where they equal the defaults.
    static void AddConsultantControls() {
        const char* p = "produtos2";
        const char* g = "GroupBox1";
        AddControl(p, "Label19", {8, 16, -1, -1}, U(DeveloperName) + " :: " + U(DeveloperPhone), 11, Plain,
                   {}, g);
        AddControl(p, "Label25", {8, 32, -1, -1}, "E-Mail:", 11, Plain, {}, g);
        AddControl(p, "Label22", {48, 32, -1, -1}, U(DeveloperMail), 11, Underline, Blue, g);
        AddControl(p, "Label27", {8, 48, -1, -1}, "Skype:", 11, Plain, {}, g);
        AddControl(p, "Label24", {48, 48, -1, -1}, U(CallAddress), 11, Underline, Blue, g);
        AddControl(p, "Label23", {8, 64, -1, -1}, "MSN:" + U(MessengerAddress), 11, Plain, {}, g);
        AddControl(p, "Bevel3", {176, 16, 2, 57}, {}, 11, Plain, {}, g);
        AddControl(p, "Label5", {184, 16, -1, -1}, U(SupportName) + "::" + U(SupportPhone), 11, Plain, {}, g);
        AddControl(p, "Label26", {184, 32, -1, -1}, U(SupportMail), 11, Underline, Blue, g);
        AddControl(p, "Label20", {184, 48, -1, -1}, "Tel: " + U(OfficePhone), 11, Plain, {}, g);
    }

private slots:
    // Routes the three schemes used by the windows' links to the recorder. Without this a click in
    // links() would start the desktop's own browser, mail or call program, and nothing would be
    // recorded.
    void initTestCase() {
        for (const char* scheme : {"http", "mailto", "callto"})
            QDesktopServices::setUrlHandler(scheme, &m_urls, "Open");
    }

    // Ends the routing to m_urls, which is a member of this test object and goes away with it.
    void cleanupTestCase() {
        for (const char* scheme : {"http", "mailto", "callto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // The order and types of these columns must match what AddControl streams; Qt Test checks the
    // type of each value as a row is filled.
    void controls_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect"); // -1: sized to its text
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("colour");
        AddAboutControls();
        AddCalendarAndExitControls();
        AddProductControls();
        AddConsultantControls();
    }

    // Checks one control on a freshly built form that is not shown, so the geometry has to be
    // right after construction.
    void controls() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(int, style);
        QFETCH(QColor, colour);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        // An empty parent means the form itself; otherwise the container is searched for at any
        // depth.
        QWidget* owner = parent.isEmpty() ? form.get() : form->findChild<QWidget*>(parent);
        QVERIFY(owner);
        // Looking among direct children also proves the parent: a control moved into another
        // container is no longer found, even if its name is unchanged.
        auto* widget = owner->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        QCOMPARE(widget->pos(), rect.topLeft());
        if (rect.width() >= 0)
            QCOMPARE(widget->width(), rect.width());
        if (rect.height() >= 0)
            QCOMPARE(widget->height(), rect.height());
        // Tests for null, not for empty, so a row with an explicit "" would still require a
        // control without text.
        if (!text.isNull())
            QCOMPARE(TextOf(widget), text);
        // QFont reports the requested family, whatever font is really drawn; windowFontFamily
        // checks the resolved one.
        const QFont font = widget->font();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bool(style & Bold));
        QCOMPARE(font.italic(), bool(style & Italic));
        QCOMPARE(font.underline(), bool(style & Underline));
        if (colour.isValid())
            QCOMPARE(widget->palette().color(QPalette::WindowText), colour);
        // A label with an open width must be exactly as large as its text needs, so a size left
        // over from an earlier text or font fails here.
        if (auto* label = qobject_cast<QLabel*>(widget); label && rect.width() < 0)
            QCOMPARE(label->size(), label->sizeHint());
    }

    // An empty iconSizes list means the icon is not checked. Otherwise the list must match in
    // order and with repeats: the about row expects 48, 32 and 16 twice over.
    void windowSettings_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("outer"); // size with the frame, else of the client area
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("toolWindow");
        QTest::addColumn<QList<QSize>>("iconSizes");
        QTest::newRow("about") << "Sobre"
                               << "Sobre" << QSize(343, 340) << true << false << false << false
                               << QList<QSize>{{48, 48}, {32, 32}, {16, 16}, {48, 48}, {32, 32}, {16, 16}};
        QTest::newRow("calendar") << "Calendario"
                                  << "Calendário" << QSize(193, 181) << false << true << true << false
                                  << QList<QSize>{};
        QTest::newRow("product") << "produtos2"
                                 << "Corvanta - Gestão de Programa de Fidelidade" << QSize(787, 472) << false
                                 << true << true << true << QList<QSize>{{64, 64}};
        QTest::newRow("exit") << "Finalizar"
                              << "Confirmação" << QSize(219, 94) << false << true << true << false
                              << QList<QSize>{{48, 48}, {32, 32}, {16, 16}, {32, 32}, {16, 16}, {32, 32}};
    }

    // Shows the window before measuring, because the frame is not part of frameGeometry() until
    // the window system has added it.
    void windowSettings() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(bool, outer);
        QFETCH(bool, fixedSize);
        QFETCH(bool, closeButton);
        QFETCH(bool, toolWindow);
        QFETCH(QList<QSize>, iconSizes);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->objectName(), window);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(outer ? form->frameGeometry().size() : form->size(), size);
        // A fixed size shows as equal minimum and maximum sizes; a resizable window has different
        // ones.
        QCOMPARE(form->minimumSize() == form->maximumSize(), fixedSize);
        QCOMPARE(bool(form->windowFlags() & Qt::WindowCloseButtonHint), closeButton);
        // The mask covers several bits and the result must be zero, so a minimize, maximize or
        // help button alone is enough to fail.
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
        // Qt::Tool shares bits with Qt::Dialog and Qt::Popup, so the whole window type is
        // compared; testing with & would also match a plain dialog.
        QCOMPARE(form->windowType() == Qt::Tool, toolWindow);
        QVERIFY(form->isModal());
        if (!iconSizes.isEmpty())
            QCOMPARE(form->windowIcon().availableSizes(), iconSizes);
    }

    void placement_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("centred");
        QTest::newRow("about") << "Sobre" << true;
        QTest::newRow("calendar at its designed place") << "Calendario" << false;
        QTest::newRow("product") << "produtos2" << true;
        QTest::newRow("exit") << "Finalizar" << true;
    }

    // Compares the outer frame's corner with the centre of the whole primary screen, not of the
    // area left free by task bars. On a 1024 x 768 screen a frame of 343 x 340 belongs at (340,
    // 214), as 681 / 2 rounds down.
    void placement() {
        QFETCH(QString, window);
        QFETCH(bool, centred);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = form->frameGeometry();
        const QPoint expected =
            centred ? QPoint((desktop.width() - frame.width()) / 2, (desktop.height() - frame.height()) / 2)
                    : QPoint(324, 148);
        QCOMPARE(frame.topLeft(), expected);
    }

    // The focus starts on the first control in tab order; the About and
    // product windows have no other control that takes the focus.
    void focus_data() {
        // The empty list for the calendar skips the check of the focusable controls, since
        // QCalendarWidget brings inner widgets of its own.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("focusable");
        QTest::newRow("about") << "Sobre"
                               << "Button1" << QStringList{"Button1"};
        QTest::newRow("calendar") << "Calendario"
                                  << "MonthCalendar1" << QStringList{};
        QTest::newRow("product") << "produtos2"
                                 << "Button2" << QStringList{"Button2"};
        QTest::newRow("exit") << "Finalizar"
                              << "Sim" << QStringList{"Sim", "nao"};
    }

    void focus() {
        QFETCH(QString, window);
        QFETCH(QString, first);
        QFETCH(QStringList, focusable);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        ShowActive(form.get());
        auto* expected = form->findChild<QWidget*>(first);
        QVERIFY(expected);
        QWidget* focused = QApplication::focusWidget();
        // QCalendarWidget gives the focus to an inner view, so a focused descendant of the
        // expected control counts as well.
        QVERIFY(focused == expected || expected->isAncestorOf(focused));
        if (focusable.isEmpty())
            return;
        QStringList names;
        // Searches at all depths and keeps the order of the children, so the names must match in
        // sequence: "Sim" before "nao".
        for (QWidget* child : form->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                names << child->objectName();
        QCOMPARE(names, focusable);
    }

    // Makes twelve rows, four windows with three modifier states each, to show that held modifier
    // keys do not stop Esc from closing.
    void escCloses_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Qt::KeyboardModifiers>("shift");
        for (const char* window : {"Sobre", "Calendario", "produtos2", "Finalizar"}) {
            QTest::addRow("%s Esc", window) << QString(window) << Qt::KeyboardModifiers();
            QTest::addRow("%s Shift+Esc", window)
                << QString(window) << Qt::KeyboardModifiers(Qt::ShiftModifier);
            QTest::addRow("%s Ctrl+Alt+Esc", window)
                << QString(window) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
        }
    }

    void escCloses() {
        QFETCH(QString, window);
        QFETCH(Qt::KeyboardModifiers, shift);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        ShowActive(form.get());
        // The key goes to the focused child, not to the form, so the window must react to Esc
        // whichever control has the focus. The next check does not wait, so closing has to happen
        // during the key press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, shift);
        QVERIFY(!form->isVisible());
    }

    // Enter clicks the focused button; in the calendar no button has the
    // focus and there is no default button, so Enter leaves it open.
    void enterKey_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("closes");
        QTest::newRow("about") << "Sobre" << true;
        QTest::newRow("calendar") << "Calendario" << false;
        QTest::newRow("product") << "produtos2" << true;
    }

    // Sends Key_Return, the main Enter key; the keypad's is Key_Enter. The window's state is
    // compared at once, without waiting.
    void enterKey() {
        QFETCH(QString, window);
        QFETCH(bool, closes);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        ShowActive(form.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form->isVisible(), !closes);
    }

    // The key comes from the ampersand in the "&Ok" caption, so changing that letter changes this
    // shortcut.
    void aboutClosesWithAltO() {
        TSobre about(nullptr);
        ShowActive(&about);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // A mnemonic presses the button visibly first, then clicks it.
        QTRY_VERIFY(!about.isVisible());
    }

    // The default button differs from the one that has the focus at first, which is "Sim" in
    // focus_data. The form's DefaultButton() and Qt's own default flag must both name nao.
    void exitDefaultButtonIsNao() {
        TFinalizar exit(nullptr);
        QCOMPARE(exit.DefaultButton(), exit.nao);
        QVERIFY(exit.nao->isDefault());
    }

    // The calendar starts its weeks on Monday and always opens on today.
    void calendarOpensOnToday() {
        TCalendario calendar(nullptr);
        QCOMPARE(calendar.MonthCalendar1->firstDayOfWeek(), Qt::Monday);
        // Moves the selection to another day, month and year first, so the checks pass only if
        // showing the window sets the date again, not just its construction.
        calendar.MonthCalendar1->setSelectedDate(QDate(2001, 2, 3));
        calendar.show();
        const QDate today = QDate::currentDate();
        QCOMPARE(calendar.MonthCalendar1->selectedDate(), today);
        QCOMPARE(calendar.MonthCalendar1->monthShown(), today.month());
        QCOMPARE(calendar.MonthCalendar1->yearShown(), today.year());
    }

    // Hints and targets are built from the same ContactSettings constants as the label texts in
    // the controls table, so a changed contact needs no edit here.
    void links_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QUrl>("target");
        const QString site = U(MakerSite);
        QTest::newRow("about site") << "Sobre"
                                    << "Label3"
                                    << ""
                                    << "Visite nosso site: " + site << QUrl("http://" + site);
        QTest::newRow("about mail") << "Sobre"
                                    << "Label8"
                                    << ""
                                    << "E-Mail: " + U(DeveloperMail) << QUrl("mailto:" + U(DeveloperMail));
        QTest::newRow("about call") << "Sobre"
                                    << "Label13"
                                    << ""
                                    << "Click e fale via Skype." << QUrl("callto:" + U(CallAddress));
        QTest::newRow("product site") << "produtos2"
                                      << "Label4"
                                      << ""
                                      << "Visite nosso site: " + site << QUrl("http://" + site);
        QTest::newRow("product page")
            << "produtos2"
            << "Label18"
            << ""
            << "Visite o site, baixe e avalie nosso software." << QUrl("http://" + U(ProductPage));
        QTest::newRow("developer mail")
            << "produtos2"
            << "Label22"
            << "GroupBox1"
            << "E-Mail: " + U(DeveloperMail) << QUrl("mailto:" + U(DeveloperMail));
        QTest::newRow("product call") << "produtos2"
                                      << "Label24"
                                      << "GroupBox1"
                                      << "Fale conosco via Skype." << QUrl("callto:" + U(CallAddress));
        QTest::newRow("support mail") << "produtos2"
                                      << "Label26"
                                      << "GroupBox1"
                                      << "E-Mail: " + U(SupportMail) << QUrl("mailto:" + U(SupportMail));
    }

    void links() {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, parent);
        QFETCH(QString, hint);
        QFETCH(QUrl, target);
        const std::unique_ptr<TForm> form = MakeWindow(window);
        QWidget* owner = parent.isEmpty() ? form.get() : form->findChild<QWidget*>(parent);
        // The lookup asks for a LinkLabel, so a plain QLabel with the right name and text does not
        // pass.
        auto* link = owner->findChild<LinkLabel*>(label, Qt::FindDirectChildrenOnly);
        QVERIFY(link);
        QCOMPARE(link->toolTip(), hint);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // Links stay out of the tab order, which keeps the close buttons the sole entries in
        // focus_data for the about and product windows.
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        m_urls.Opened.clear();
        QTest::mouseClick(link, Qt::LeftButton);
        // Comparing the whole list requires exactly one opened link per click, so a second signal
        // or handler for the same click fails.
        QCOMPARE(m_urls.Opened, QList<QUrl>{target});
        QCOMPARE(target.scheme() == QLatin1String("http") ? target.host() + target.path() : target.path(),
                 link->text());
    }

    // Entering a link turns it green and leaving it blue, whatever colour it
    // had before.
    void linkHoverColours() {
        TSobre about(nullptr);
        // Red is neither the normal nor the hover colour, so the results below cannot come from a
        // colour that was already there.
        QPalette red = about.Label3->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        about.Label3->setPalette(red);
        // The event is sent straight to the label and handled before sendEvent returns, so the
        // window need not be shown nor the real pointer moved.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(about.Label3, &enter);
        QCOMPARE(about.Label3->palette().color(QPalette::WindowText), Green);
        // Red again, so that a label which merely restored its previous colour on leaving would
        // end up red or green and fail.
        about.Label3->setPalette(red);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(about.Label3, &leave);
        QCOMPARE(about.Label3->palette().color(QPalette::WindowText), Blue);
    }

    // A release outside the label (the press was dragged away) opens nothing.
    void linkReleaseOutsideOpensNothing() {
        TSobre about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Drops the links recorded by links(), which would make the check for an empty list fail.
        m_urls.Opened.clear();
        QTest::mousePress(about.Label3, Qt::LeftButton);
        // The point is relative to the label, so (-5, -5) lies above and to the left of it. The
        // release still goes to the label, as it does in a real drag, and the label has to compare
        // the position itself.
        QTest::mouseRelease(about.Label3, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(m_urls.Opened.isEmpty());
    }

    // The designs' "MS Sans Serif" is drawn with the metric-compatible family
    // the project installs, not whatever the font system picks.
    void windowFontFamily() {
        // QFontInfo gives the family the font system resolved, while font() would just repeat the
        // requested "MS Sans Serif" that controls() checks.
        TSobre about(nullptr);
        QCOMPARE(QFontInfo(about.Label6->font()).family(), QStringLiteral("Liberation Sans"));
    }

    // Covers tool tips of controls that are not in links_data, and the alignment that the controls
    // table has no column for.
    void hints() {
        Tprodutos2 product(nullptr);
        QCOMPARE(product.Label23->toolTip(), QStringLiteral("Nos adicione no MSN."));
        QCOMPARE(product.fifi->toolTip(),
                 QStringLiteral("Tela de cadastro de clientes. Visite nosso site e conheça "
                                "mais sobro nosso software."));
        // alignment() also holds the vertical flags, so the mask removes them before the
        // comparison.
        QCOMPARE(product.produtos2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
};

// The moc include that follows is needed because both Q_OBJECT classes are declared in a .cpp, and
// it must come after their definitions.
QRV_APP_TEST_MAIN(WindowsTest)

#include "windows_test.moc"

// Builds the preview window's controls: the toolbar from its table, the
// preview control and the status bar.
#include "preview/standard_preview.h"

#include "platform/app_services.h"
#include "preview/preview_control.h"
#include "preview/preview_site_text.h"
#include "preview/standard_preview_texts.h"
#include "preview/toolbar_images.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// The kind decides how CreateToolBar treats an item. A Divider becomes a plain frame, a ZoomButton
// can stay pressed and joins the exclusive group, and the ExitButton shows text only at a fixed
// size.
enum class Kind { Divider, Button, ZoomButton, ExitButton };

// One row of the toolbar table. To add a button, add a row with its window field and its click
// handler; the array's size has to grow with it.
struct ToolBarItem {
    Kind kind;
    const char* name;
    const char* caption;
    const char* hint;
    // Index into PreviewImages(). Every row of kind Button or ZoomButton needs a valid one, since
    // MakeButton looks it up.
    int image;
    // The state at creation only. PrintSetup and Print start disabled, and LoadFile enables them
    // once a report is loaded.
    bool enabled;
    // The window's field that receives the button. It may be null only for a divider, because
    // CreateToolBar writes through it without a test; the same holds for onClick.
    QToolButton* TQRStandardPreview::*member;
    void (TQRStandardPreview::*onClick)();
};

using W = TQRStandardPreview;
// Used by dividers and the exit button, whose code paths do not look up an image.
constexpr int NoImage = -1;

// Left to right, as the window shows them.
const std::array<ToolBarItem, 17> ToolBarItems = {{
    {Kind::Divider, "ToolButton1", nullptr, PreviewTexts::DividerHint, NoImage, true, nullptr, nullptr},
    {Kind::ZoomButton, "ZoomFit", "Tamanho da tela", "Zoom para o tamanho da tela", 0, true, &W::ZoomFit,
     &W::ZoomToFitClick},
    {Kind::ZoomButton, "Zoom100", "Tamanho real", "Zoom para o tamanho real", 1, true, &W::Zoom100,
     &W::ZoomTo100Click},
    {Kind::ZoomButton, "ZoomToWidth", "Largura da tela", "Zoom para a largura da tela", 2, true,
     &W::ZoomToWidth, &W::ZoomToWidthClick},
    {Kind::Divider, "Separator1", nullptr, nullptr, NoImage, true, nullptr, nullptr},
    {Kind::Button, "FirstPage", "Primeira", "Primeira página", 3, true, &W::FirstPage, &W::FirstPageClick},
    {Kind::Button, "PreviousPage", "Anterior", "Página anterior", 4, true, &W::PreviousPage,
     &W::PrevPageClick},
    {Kind::Button, "ToolButton2", "Próxima", "Próxima página", 5, true, &W::ToolButton2, &W::NextPageClick},
    {Kind::Button, "LastPage", "Última", "Última página", 6, true, &W::LastPage, &W::LastPageClick},
    {Kind::Divider, "Separator2", nullptr, nullptr, NoImage, true, nullptr, nullptr},
    {Kind::Button, "PrintSetup", "Configurar", "Configuração da impressora", 7, false, &W::PrintSetup,
     &W::PrintSetupClick},
    {Kind::Button, "Print", "Imprimir", "Imprimir", 8, false, &W::Print, &W::PrintClick},
    {Kind::Divider, "Separator3", nullptr, nullptr, NoImage, true, nullptr, nullptr},
    {Kind::Button, "SaveReport", "Salvar relatório", "Salvar relatório", 10, true, &W::SaveReport,
     &W::SaveClick},
    {Kind::Button, "LoadReport", "Abrir relatório", "Abrir relatório salvo", 9, true, &W::LoadReport,
     &W::LoadClick},
    {Kind::Divider, "Separator4", nullptr, nullptr, NoImage, true, nullptr, nullptr},
    {Kind::ExitButton, "ExitButton", "&Fechar", "Fechar Janela", NoImage, true, &W::ExitButton,
     &W::ExitClick},
}};

constexpr QSize ExitButtonSize(120, 22);
constexpr int StatusBarHeight = 19;
// The least width of the progress panel; a longer site text widens it.
constexpr int ProgressPanelWidth = 150;
// Room on each side of the site text, so it counts twice in the panel's width.
constexpr int PanelPadding = 4;
constexpr int ToolBarBorder = 2;

QWidget* MakeDivider(const ToolBarItem& item, QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setObjectName(QString::fromUtf8(item.name));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setContentsMargins(3, 0, 3, 0);
    // Of the dividers only the first has a hint; the others carry null.
    if (item.hint != nullptr)
        divider->setToolTip(QString::fromUtf8(item.hint));
    return divider;
}

QToolButton* MakeButton(const ToolBarItem& item, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(item.name));
    button->setText(QString::fromUtf8(item.caption));
    button->setToolTip(QString::fromUtf8(item.hint));
    button->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so the control that had it goes on receiving
    // the keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setEnabled(item.enabled);
    if (item.kind == Kind::ExitButton) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedSize(ExitButtonSize);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(PreviewImages().at(item.image));
        button->setIconSize(QSize(PreviewImageSize, PreviewImageSize));
    }
    // A checkable button stays down after a click, which is how the current zoom mode is shown;
    // the other buttons spring back.
    button->setCheckable(item.kind == Kind::ZoomButton);
    return button;
}
} // namespace

// The three parts are created first and then stacked. The preview has the only stretch factor, so
// it takes all the height the toolbar and the status bar leave.
void TQRStandardPreview::CreateControls() {
    CreateToolBar();
    QRPreview = new TQRPreview(this);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    CreateStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(QRPreview, 1);
    layout->addWidget(StatusBar);
}

void TQRStandardPreview::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContentsMargins(ToolBarBorder, ToolBarBorder, ToolBarBorder, ToolBarBorder);
    // Stops a right click on the toolbar from opening a menu and from being passed on to the
    // parent widget.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    m_zoomGroup = new QButtonGroup(this);
    // Pressing one zoom button releases the one that was down.
    m_zoomGroup->setExclusive(true);
    for (const ToolBarItem& item : ToolBarItems) {
        if (item.kind == Kind::Divider) {
            ToolBar1->addWidget(MakeDivider(item, ToolBar1));
            continue;
        }
        QToolButton* button = MakeButton(item, ToolBar1);
        // For the row named "Print" the member is &W::Print, so this sets the window's Print
        // field. Code that uses these fields, such as FitToolBar and LoadFile, must run after this
        // loop.
        this->*item.member = button;
        // The handler runs inside RunGuarded because handlers can throw, as LoadFile does, and an
        // exception must not travel through Qt's signal delivery. The member pointer is copied
        // into the lambda, so the click does not depend on the loop variable.
        connect(button, &QToolButton::clicked, this,
                [this, onClick = item.onClick] { RunGuarded([&] { (this->*onClick)(); }); });
        if (item.kind == Kind::ZoomButton)
            m_zoomGroup->addButton(button);
        ToolBar1->addWidget(button);
    }
}

void TQRStandardPreview::CreateStatusBar() {
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(StatusBarHeight);
    // Panel 0 holds the site text only until progress is written there; ResetPrintProgress clears
    // the panel and does not bring the text back.
    const std::array<QString, 2> texts = {PreviewSiteText(), QString::fromUtf8(PreviewTexts::InitialPages)};
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(texts[i], StatusBar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
    }
    // 150 pixels held the site address in the font the window was designed
    // with; a wider font gets the room the address needs.
    const int siteWidth = m_panels[0]->fontMetrics().horizontalAdvance(texts[0]) +
                          2 * m_panels[0]->frameWidth() + 2 * PanelPadding;
    m_panels[0]->setAlignment(Qt::AlignCenter);
    // With a frame 1 pixel wide, a text of 180 pixels needs 180 + 2 + 8 = 190 and gets it, while
    // one of 120 needs 130 and gets 150. The width is fixed so that the page position beside it
    // does not shift as the progress text changes.
    m_panels[0]->setFixedWidth(std::max(ProgressPanelWidth, siteWidth));
    m_panels[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar->addWidget(m_panels[0]);
    StatusBar->addWidget(m_panels[1], 1);
}

// The captions go under the images while the window is wide enough for them;
// narrower (the window's design width among others), the buttons show their
// images alone and their hints still name them, so that every item, the exit
// button and its Alt+F included, stays on the toolbar rather than in its
// overflow menu. The width the captions need is measured while they show.
void TQRStandardPreview::FitToolBar() {
    // The image buttons switch style together, so ZoomFit answers for all of them. They are
    // created with captions, so the first call measures the width before comparing with it.
    const bool captioned = ZoomFit->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
    if (captioned)
        m_captionedToolBarWidth = ToolBar1->sizeHint().width();
    // The remembered width is used because, with images alone, the toolbar's own size hint is
    // smaller and no longer tells what the captions need. If they need 900 pixels, a window of 800
    // drops them and they return at 900.
    const bool fits = width() >= m_captionedToolBarWidth;
    if (fits == captioned)
        return;
    // The exit button has no image and keeps its text at every width.
    for (QToolButton* button : ToolBar1->findChildren<QToolButton*>())
        if (button != ExitButton && !button->icon().isNull())
            button->setToolButtonStyle(fits ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

// The index goes straight into the array, so it must be 0 or 1; the result is null until
// CreateStatusBar has run.
QLabel* TQRStandardPreview::StatusPanel(int index) const {
    return m_panels[index];
}

} // namespace preview

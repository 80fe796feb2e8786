/*
 * Ties two small input fields and a page count to the preview, in both directions. Paint and
 * resize events of the page image lead to Follow, which copies the preview's page, total and zoom
 * into the widgets. Enter takes the other direction: the typed value is checked against its range,
 * passed to the preview or the navigator, and the focus goes back to the preview. That focus
 * change has to come before Follow, since Follow leaves a focused field alone.
 */
#include "preview/page_zoom_fields.h"

#include "platform/app_services.h"
#include "preview/page_navigator.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStatusBar>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// The status bar is 19 pixels high: the fields go without a frame.
constexpr int FieldHeight = 17;

QLineEdit* MakeField(QWidget* parent, const char* name, int width, const QString& hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFrame(false);
    field->setFixedSize(width, FieldHeight);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setToolTip(hint);
    return field;
}
} // namespace

PageZoomFields::PageZoomFields(TQRStandardPreview* window, PageNavigator* navigator)
    : QWidget(window->StatusBar), m_window(window), m_navigator(navigator) {
    setObjectName(QStringLiteral("PageZoomFields"));
    auto* pageLabel = new QLabel(tr("Page"), this);
    m_page = MakeField(this, "PageNumberField", 48, tr("Page shown; type a number and press Enter"));
    // Nine digits at most, so the number fits an int; with an empty field the validator holds back
    // returnPressed.
    m_page->setValidator(new QIntValidator(1, 999999999, m_page));
    pageLabel->setBuddy(m_page);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("PageCountLabel"));
    m_zoom = MakeField(this, "ZoomField", 56, tr("Zoom in per cent; type a value and press Enter"));
    m_zoom->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,4} ?%?)")), m_zoom));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(pageLabel);
    layout->addWidget(m_page);
    layout->addWidget(m_count);
    layout->addSpacing(8);
    layout->addWidget(m_zoom);

    connect(
        m_page, &QLineEdit::returnPressed, this, [this] { RunGuarded([&] { GoToTypedPage(); }); });
    connect(m_zoom, &QLineEdit::returnPressed, this, [this] { RunGuarded([&] { ZoomToTyped(); }); });
    for (QLineEdit* field : {m_page, m_zoom}) {
        field->installEventFilter(this);
        // Taken before the window's own Esc, which closes it.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), field, field, [this] {
            m_window->QRPreview->setFocus();
            Follow();
        });
        // Limits each shortcut to its own field, so Esc is caught here only while that field has
        // the focus.
        escape->setContext(Qt::WidgetShortcut);
    }
    // A page turned or zoomed repaints or resizes the page image.
    window->QRPreview->PageImage()->installEventFilter(this);
    Follow();
}

void PageZoomFields::Follow() {
    const TQRPrinter* printer = m_window->QRPreview->ReportPrinter();
    // Without a printer the count reads "of 0".
    const int total = printer != nullptr ? printer->TotalPages() : 0;
    const QString page = QString::number(m_window->QRPreview->PageNumber());
    const QString zoom = QStringLiteral("%1 %").arg(m_window->QRPreview->Zoom());
    // A focused field keeps what the user is typing. Setting only changed text matters because
    // this runs on each paint of the page image.
    if (!m_page->hasFocus() && m_page->text() != page)
        m_page->setText(page);
    if (!m_zoom->hasFocus() && m_zoom->text() != zoom)
        m_zoom->setText(zoom);
    const QString count = tr("of %1").arg(total);
    if (m_count->text() != count)
        m_count->setText(count);
}

void PageZoomFields::GoToTypedPage() {
    const int page = m_page->text().toInt();
    const TQRPrinter* printer = m_window->QRPreview->ReportPrinter();
    // The validator doesn't know the page total: with 10 pages, a typed 12 gets this far, is
    // skipped, and Follow puts the shown page back.
    if (printer != nullptr && page >= 1 && page <= printer->TotalPages()) {
        m_window->QRPreview->SetPageNumber(page);
        m_window->RefreshStatus();
    }
    m_window->QRPreview->setFocus();
    Follow();
}

void PageZoomFields::ZoomToTyped() {
    QString typed = m_zoom->text();
    // "125 %" becomes "125 " and, trimmed, 125; an empty field gives 0.
    typed.remove(QLatin1Char('%'));
    const int zoom = typed.trimmed().toInt();
    if (zoom >= TQRPreview::MinZoom && zoom <= TQRPreview::MaxZoom)
        m_navigator->ZoomTo(zoom, m_navigator->ViewCentre());
    m_window->QRPreview->setFocus();
    Follow();
}

bool PageZoomFields::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Resize:
        if (watched == m_window->QRPreview->PageImage())
            Follow();
        break;
    case QEvent::FocusOut:
        // Queued, so the field finishes handling its loss of focus before Follow replaces text
        // that was typed but not entered.
        if (watched == m_page || watched == m_zoom)
            QMetaObject::invokeMethod(this, &PageZoomFields::Follow, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The filter only observes: the watched widgets still get their events.
    return false;
}

} // namespace preview

#include "preview/page_text_commands.h"

#include "document/page_size.h"
#include "emf/format/metafile.h"
#include "platform/app_services.h"
#include "preview/find_bar.h"
#include "preview/page_overlay.h"
#include "preview/page_picture_copy.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview.h"
#include "preview/text_search.h"
#include "preview/text_selection.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace printer;
using namespace document;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
// A search that takes longer than this shows its progress.
constexpr qint64 ShowProgressAfterMs = 300;
// Room left around a hit scrolled into view.
constexpr int HitMargin = 40;

QSizeF SizeOrNone(const TMetafile* page) {
    if (page == nullptr)
        return {};
    try {
        return PageSizeMm(*page);
    } catch (const std::exception&) {
        return {};
    }
}

// Scrolls one bar so that the span [low, high) (in the scrolled content)
// shows, centred when it was out of sight.
void BringIntoView(QScrollBar* bar, int low, int high, int viewLength) {
    if (low >= bar->value() + HitMargin / 2 && high <= bar->value() + viewLength - HitMargin / 2)
        return;
    bar->setValue((low + high) / 2 - viewLength / 2);
}
} // namespace

PageTextCommands::PageTextCommands(TQRStandardPreview* window)
    : QObject(window), m_window(window), m_findBar(new preview::FindBar(window)),
      m_overlay(new PageOverlay(window->QRPreview->PageImage())), m_search(new TextSearch(this)),
      m_pictureCopy(new PagePictureCopy(this)) {
    // Between the page and the status bar.
    if (auto* layout = qobject_cast<QVBoxLayout*>(window->layout()))
        layout->insertWidget(layout->indexOf(window->StatusBar), m_findBar);
    connect(m_findBar, &preview::FindBar::SearchChanged, this, &PageTextCommands::StartSearch);
    connect(m_findBar, &preview::FindBar::NextRequested, this, &PageTextCommands::FindNext);
    connect(m_findBar, &preview::FindBar::PreviousRequested, this, &PageTextCommands::FindPrevious);
    connect(m_findBar, &preview::FindBar::Closed, this, [this] {
        m_search->Cancel();
        m_currentHit = -1;
        MarkHitsOnPage();
        m_window->QRPreview->setFocus();
    });
    // Hits of earlier pages arrive after those of the page shown: the current
    // hit stays the same hit.
    connect(m_search, &TextSearch::HitsInserted, this, [this](int at, int count) {
        if (m_currentHit >= at)
            m_currentHit += count;
    });
    connect(m_search, &TextSearch::HitsChanged, this, &PageTextCommands::HitsChanged);
    connect(m_search, &TextSearch::Progress, this, [this](int done, int total) {
        if (m_search->Elapsed() > ShowProgressAfterMs || done == total)
            m_findBar->ShowProgress(done, total);
    });
    connect(m_search, &TextSearch::Finished, this, &PageTextCommands::HitsChanged);
    // A report loaded in the window is another document: search it anew.
    connect(window, &TQRStandardPreview::ReportFileChanged, this, &PageTextCommands::RestartSearch);
    window->QRPreview->PageImage()->installEventFilter(this);
}

void PageTextCommands::OpenFindBar() {
    m_findBar->Open();
}

void PageTextCommands::StartSearch(const QString& text) {
    m_currentHit = -1;
    m_jumpToFirstHit = true;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_search->Start(m_window->QRPreview->ReportPrinter(), words, m_window->QRPreview->PageNumber());
}

// With the bar closed the old hits are dropped (a search of no words).
void PageTextCommands::RestartSearch() {
    m_followedPage = nullptr;
    FollowShownPage();
    StartSearch(m_findBar->isVisible() ? m_findBar->Text() : QString());
}

// F3 or Shift+F3 with the bar closed opens it and searches its words again
// (closing the bar stopped the search).
bool PageTextCommands::ReopenFindBar() {
    if (m_findBar->isVisible())
        return false;
    m_findBar->Open();
    StartSearch(m_findBar->Text());
    return true;
}

// New hits keep the current one where it was; the first hit found after a
// new search is shown (the search begins at the page shown).
void PageTextCommands::HitsChanged() {
    const auto& hits = m_search->Hits();
    if (m_jumpToFirstHit && !hits.empty()) {
        m_jumpToFirstHit = false;
        const int shown = m_window->QRPreview->PageNumber();
        const auto first =
            std::find_if(hits.begin(), hits.end(), [shown](const WordHit& h) { return h.page >= shown; });
        ShowHit(int((first != hits.end() ? first : hits.begin()) - hits.begin()));
        return;
    }
    m_findBar->ShowCount(m_currentHit + 1, int(hits.size()), m_search->Running());
    MarkHitsOnPage();
}

void PageTextCommands::FindNext() {
    StepHit(+1);
}

void PageTextCommands::FindPrevious() {
    StepHit(-1);
}

// The hit after (step +1) or before (-1) the current one, wrapping round;
// with none current yet, the first hit on or after the shown page (or the
// last on or before it).
void PageTextCommands::StepHit(int step) {
    if (ReopenFindBar())
        return;
    const auto& hits = m_search->Hits();
    if (hits.empty())
        return;
    const int count = int(hits.size());
    if (m_currentHit >= 0) {
        ShowHit((m_currentHit + step + count) % count);
        return;
    }
    const int shown = m_window->QRPreview->PageNumber();
    if (step > 0) {
        const auto next =
            std::find_if(hits.begin(), hits.end(), [shown](const WordHit& h) { return h.page >= shown; });
        ShowHit(next != hits.end() ? int(next - hits.begin()) : 0);
    } else {
        const auto before =
            std::find_if(hits.rbegin(), hits.rend(), [shown](const WordHit& h) { return h.page <= shown; });
        ShowHit(before != hits.rend() ? int(hits.rend() - before) - 1 : count - 1);
    }
}

void PageTextCommands::ShowHit(int index) {
    m_jumpToFirstHit = false;
    m_currentHit = index;
    const WordHit& hit = m_search->Hits()[size_t(index)];
    if (m_window->QRPreview->PageNumber() != hit.page) {
        m_window->QRPreview->SetPageNumber(hit.page);
        m_window->RefreshStatus();
    }
    FollowShownPage();
    MarkHitsOnPage();
    ScrollToBox(hit.box);
    m_findBar->ShowCount(index + 1, int(m_search->Hits().size()), m_search->Running());
}

void PageTextCommands::ScrollToBox(const QRectF& boxMm) {
    TQRPreview* preview = m_window->QRPreview;
    // In the scrolled content: the image's place plus the scroll positions.
    const QRect box = m_overlay->ToPixels(boxMm).toAlignedRect().translated(
        preview->PageImage()->pos() +
        QPoint(preview->horizontalScrollBar()->value(), preview->verticalScrollBar()->value()));
    const QSize view = preview->viewport()->size();
    BringIntoView(preview->horizontalScrollBar(), box.left(), box.right(), view.width());
    BringIntoView(preview->verticalScrollBar(), box.top(), box.bottom(), view.height());
}

// The page shown changed (a page button, a key, a hit elsewhere, a load):
// the selection goes, the marks follow the new page.
void PageTextCommands::FollowShownPage() {
    const TQRPreviewImage* image = m_window->QRPreview->PageImage();
    if (image->PageMetafile() == m_followedPage && image->PageNumber() == m_followedPageNumber)
        return;
    m_followedPage = image->PageMetafile();
    m_followedPageNumber = image->PageNumber();
    m_pageText.reset();
    m_selectionStart = m_selectionEnd = {};
    m_overlay->SetPageSizeMm(SizeOrNone(m_followedPage));
    m_overlay->SetSelection({});
    MarkHitsOnPage();
}

void PageTextCommands::MarkHitsOnPage() {
    std::vector<QRectF> boxes;
    int current = -1;
    if (m_findBar->isVisible()) {
        const auto& hits = m_search->Hits();
        const int shown = m_window->QRPreview->PageImage()->PageNumber();
        for (size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].page != shown)
                continue;
            if (int(i) == m_currentHit)
                current = int(boxes.size());
            boxes.push_back(hits[i].box);
        }
    }
    m_overlay->SetHits(std::move(boxes), current);
}

const PageText* PageTextCommands::ShownPageText() {
    FollowShownPage();
    if (m_followedPage == nullptr)
        return nullptr;
    if (!m_pageText) {
        try {
            m_pageText = ReadPageText(*m_followedPage);
        } catch (const std::exception&) {
            m_pageText = PageText{};
        }
    }
    return &*m_pageText;
}

void PageTextCommands::Select(TextPlace from, TextPlace to) {
    m_selectionStart = from;
    m_selectionEnd = to;
    const PageText* text = ShownPageText();
    m_overlay->SetSelection(text != nullptr ? BoxesBetween(*text, from, to) : std::vector<QRectF>{});
}

QString PageTextCommands::SelectedText() const {
    return m_pageText ? TextBetween(*m_pageText, m_selectionStart, m_selectionEnd) : QString();
}

// What is selected goes to X11's primary selection, where a middle click in
// another program finds it.
void PageTextCommands::OfferSelection() {
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = SelectedText();
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

void PageTextCommands::CopySelection() {
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void PageTextCommands::SelectAllOnPage() {
    if (const PageText* text = ShownPageText()) {
        Select({}, EndOfText(*text));
        OfferSelection();
    }
}

// Drawn on a worker, as the shown page is, so that a heavy page does not
// hold up the window; the clipboard gets it when it is done.
void PageTextCommands::CopyPageAsImage() {
    const TQRPreviewImage* image = m_window->QRPreview->PageImage();
    const TQRPrinter* printer = m_window->QRPreview->ReportPrinter();
    if (printer != nullptr)
        m_pictureCopy->Copy(*printer, image->PageNumber(), image->SharedPageMetafile());
}

bool PageTextCommands::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        FollowShownPage();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return Mouse(event);
    case QEvent::ContextMenu:
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

// A left-button drag selects from the place it began to the place under the
// pointer; a click alone clears the selection; a double click selects the
// word under the pointer.
bool PageTextCommands::Mouse(QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton;
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        (!left || ShownPageText() == nullptr))
        return false;
    const PageText* text = ShownPageText();
    if (text == nullptr)
        return false;
    const TextPlace at = PlaceAt(*text, m_overlay->ToMm(mouse->position()));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragStart = at;
        Select(at, at);
        return true;
    case QEvent::MouseButtonDblClick: {
        m_dragStart.reset();
        const auto [first, last] = WordAround(*text, at);
        Select(first, last);
        OfferSelection();
        return true;
    }
    default:
        break;
    }
    if (!m_dragStart)
        return false;
    Select(*m_dragStart, at);
    if (event->type() == QEvent::MouseButtonRelease && left) {
        m_dragStart.reset();
        OfferSelection();
    }
    return true;
}

void PageTextCommands::ShowContextMenu(QPoint globalPos) {
    if (m_window->QRPreview->PageImage()->PageMetafile() == nullptr)
        return;
    QMenu menu(m_window);
    menu.setObjectName(QStringLiteral("PageMenu"));
    QAction* copy = menu.addAction(tr("Copy"), this, [this] { RunGuarded([&] { CopySelection(); }); });
    copy->setEnabled(m_selectionStart != m_selectionEnd);
    menu.addAction(
        tr("Select all on this page"), this, [this] { RunGuarded([&] { SelectAllOnPage(); }); });
    menu.addAction(tr("Copy page as image"), this, [this] { RunGuarded([&] { CopyPageAsImage(); }); });
    if (auto* properties = m_window->findChild<QAction*>(QStringLiteral("PropertiesAction"))) {
        menu.addSeparator();
        menu.addAction(properties);
    }
    menu.exec(globalPos);
}

} // namespace preview

#pragma once

#include "document/page_text.h"
#include "preview/text_selection.h"

#include <QObject>
#include <QPoint>

#include <optional>
#include <vector>

namespace emf {
class TMetafile;
}

namespace preview {

class FindBar;
class PageOverlay;
class TQRStandardPreview;
class TextSearch;
class PagePictureCopy;

// Find, select and copy in the preview window. Ctrl+F opens the find bar;
// every hit on the page shown is marked over the page, and Enter/F3 and
// Shift+Enter/Shift+F3 go to the next and previous hit across pages. A drag
// with the left button selects the characters from where it began to where
// it is, in reading order; a double click selects a word. The selection is
// offered to X11's primary selection (a middle click pastes it elsewhere);
// Ctrl+C copies it as lines of text; the page's context menu offers Copy,
// Select all on this page and Copy page as image.
class PageTextCommands : public QObject {
    Q_OBJECT

public:
    explicit PageTextCommands(TQRStandardPreview* window);

    preview::FindBar* FindBar() const { return m_findBar; }
    TextSearch* Search() const { return m_search; }
    // 0-based index into the search's hits, or -1.
    int CurrentHit() const { return m_currentHit; }

    void OpenFindBar();
    void FindNext();
    void FindPrevious();
    void CopySelection();
    void SelectAllOnPage();
    void CopyPageAsImage();
    PagePictureCopy* PictureCopy() const { return m_pictureCopy; }
    QString SelectedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartSearch(const QString& text);
    void RestartSearch();
    bool ReopenFindBar();
    void HitsChanged();
    void StepHit(int step);
    void ShowHit(int index);
    void ScrollToBox(const QRectF& boxMm);
    void FollowShownPage();
    void MarkHitsOnPage();
    const document::PageText* ShownPageText();
    void Select(TextPlace from, TextPlace to);
    void OfferSelection();
    bool Mouse(QEvent* event);
    void ShowContextMenu(QPoint globalPos);

    TQRStandardPreview* m_window;
    preview::FindBar* m_findBar;
    PageOverlay* m_overlay;
    TextSearch* m_search;
    PagePictureCopy* m_pictureCopy;
    int m_currentHit = -1;
    bool m_jumpToFirstHit = false;
    // The page the marks belong to: the image's metafile and page number.
    const emf::TMetafile* m_followedPage = nullptr;
    int m_followedPageNumber = 0;
    std::optional<document::PageText> m_pageText;
    // The selection, from where it began to where it ends; empty when equal.
    TextPlace m_selectionStart, m_selectionEnd;
    std::optional<TextPlace> m_dragStart;
};

} // namespace preview

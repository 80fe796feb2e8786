/*
 * Ties the window's signals to the stored view states. Remember saves page, zoom and mode under
 * m_fileName when the window is about to load or has closed; Shown then takes the new name and
 * restores what is stored for it. The order matters: until Shown runs, m_fileName is still the
 * file being left.
 */
#include "preview/view_state_keeper.h"

#include "preview/preview_control.h"
#include "preview/recent_files.h"
#include "preview/standard_preview.h"
#include "preview/viewer_state.h"

#include <QButtonGroup>
#include <QToolButton>

#include <algorithm>

using namespace printer;

namespace preview {

ViewStateKeeper::ViewStateKeeper(TQRStandardPreview* window) : QObject(window), m_window(window) {
    connect(window, &TQRStandardPreview::ReportFileChanged, this, &ViewStateKeeper::Shown);
    connect(window, &TQRStandardPreview::AboutToLoad, this, &ViewStateKeeper::Remember);
    connect(window, &TQRStandardPreview::Closed, this, &ViewStateKeeper::Remember);
}

void ViewStateKeeper::Remember() {
    if (m_fileName.isEmpty())
        return;
    const TQRPreview* preview = m_window->QRPreview;
    RememberView(m_fileName, {preview->PageNumber(), preview->Zoom(), int(preview->ZoomMode())});
}

// The zoom buttons show the mode restored: the fit modes their button, a
// fixed 100 % the real-size one, any other zoom none.
void ViewStateKeeper::Shown(const QString& fileName) {
    // Compared before the name is overwritten. A reload of the same file keeps the view the
    // preview already has.
    const bool reloaded = fileName == m_fileName;
    m_fileName = fileName;
    if (fileName.isEmpty())
        return;
    AddRecentFile(fileName);
    const std::optional<FileViewState> view = RememberedView(fileName);
    TQRPrinter* printer = m_window->ReportPrinter();
    if (reloaded || !view || printer == nullptr)
        return;
    TQRPreview* preview = m_window->QRPreview;
    QToolButton* pressed = nullptr;
    switch (view->zoomMode) {
    case TQRPreview::zmFitPage:
        preview->FitPage();
        pressed = m_window->ZoomFit;
        break;
    case TQRPreview::zmFitWidth:
        preview->FitWidth();
        pressed = m_window->ZoomToWidth;
        break;
    default:
        preview->SetZoom(view->zoom);
        pressed = view->zoom == 100 ? m_window->Zoom100 : nullptr;
        break;
    }
    QButtonGroup* group = m_window->ZoomFit->group();
    // An exclusive group will not let its checked button be unchecked, and a zoom such as 150
    // needs none pressed, so exclusivity is lifted meanwhile.
    group->setExclusive(false);
    for (QToolButton* button : {m_window->ZoomFit, m_window->Zoom100, m_window->ZoomToWidth})
        button->setChecked(button == pressed);
    group->setExclusive(true);
    // The report may have shrunk: page 9 of one now 4 pages long opens at 4. The inner max keeps
    // the upper bound from falling below 1 when there are no pages.
    preview->SetPageNumber(std::clamp(view->page, 1, std::max(1, printer->TotalPages())));
    m_window->RefreshStatus();
}

} // namespace preview

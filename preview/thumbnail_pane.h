#pragma once

#include "preview/worker_jobs.h"

#include <QImage>

#include <QListWidget>

#include <memory>

namespace preview {

class TQRPreview;

// A side pane of small pictures of the pages, one under another: the page
// shown is marked, a click on a picture goes to its page. The pictures of the
// pages that come into sight are drawn on workers (WorkerJobs), from the
// document the report printer shares; a page not drawn yet shows its number.
// Another document (a report opened from the window) starts the pane anew.
class ThumbnailPane : public QListWidget {
    Q_OBJECT

public:
    static constexpr int PictureWidth = 120;

    explicit ThumbnailPane(TQRPreview* preview, QWidget* parent);

    // Pictures being drawn (for tests).
    int Drawing() const { return m_jobs.Count(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowDocument();
    void MarkShownPage();
    void DrawPicturesInSight();
    void PictureDrawn(int page, QImage picture);

    TQRPreview* m_preview;
    WorkerJobs<QImage> m_jobs;
    std::weak_ptr<const void> m_document;
};

} // namespace preview

#pragma once

#include "preview/worker_jobs.h"

#include <QImage>

#include <QObject>

#include <memory>

namespace emf {
class TMetafile;
}
namespace printer {
class TQRPrinter;
}

namespace preview {

// "Copy page as image": the page at the screen's resolution, at its own size
// at 100 %, on white, drawn on a worker and put on the clipboard when done.
// One drawing runs per page (asking again while it runs does nothing), and
// the drawings stop with their owner (the window).
class PagePictureCopy : public QObject {
    Q_OBJECT

public:
    explicit PagePictureCopy(QObject* owner);

    void Copy(const printer::TQRPrinter& printer, int page, std::shared_ptr<const emf::TMetafile> metafile);
    // Drawings under way (for tests).
    int Drawing() const { return m_jobs.Count(); }

private:
    WorkerJobs<QImage> m_jobs;
};

} // namespace preview

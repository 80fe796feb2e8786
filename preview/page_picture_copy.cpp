/*
 * Draws a page's metafile into a bitmap on a worker job, whose callback puts the bitmap on the
 * clipboard. A null image stands for no result: a failed allocation and a cancelled drawing both
 * return one, and the clipboard then keeps what it had.
 */
#include "preview/page_picture_copy.h"

#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "preview/page_geometry.h"
#include "printer/report_printer.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

namespace preview {

PagePictureCopy::PagePictureCopy(QObject* owner)
    : QObject(owner), m_jobs(this, [](int, QImage picture) {
          if (!picture.isNull())
              QApplication::clipboard()->setImage(picture);
      }) {}

void PagePictureCopy::Copy(const printer::TQRPrinter& printer, int page,
                           std::shared_ptr<const emf::TMetafile> metafile) {
    if (metafile == nullptr)
        return;
    const PaperTenths paper{double(printer.PaperWidthTenths()), double(printer.PaperLengthTenths())};
    const PaperTenths tenths = ShownPageTenths(metafile.get(), paper);
    const QSize size(printer.XPixels(tenths.width), printer.YPixels(tenths.length));
    // The job shares ownership of the metafile, so the page lives until the drawing ends even if
    // the preview has moved on. The size is worked out beforehand, so the job does not touch the
    // printer.
    m_jobs.Start(page, [metafile = std::move(metafile), size](const std::atomic<bool>& cancel) {
        QImage picture(size, QImage::Format_RGB32);
        if (picture.isNull())
            return picture;
        picture.fill(Qt::white);
        QPainter painter(&picture);
        emf::PlaybackOptions options;
        options.cancel = &cancel;
        const emf::PlaybackReport report =
            PlayMetafile(painter, QRectF(QPointF(0, 0), QSizeF(size)), *metafile, options);
        painter.end();
        return report.cancelled ? QImage() : picture;
    });
}

} // namespace preview

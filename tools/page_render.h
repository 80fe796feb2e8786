#pragma once

// Drawing pages for qrptool render: a PNG or SVG of one page (a PDF of many
// pages is printer/pdf_book.h). Each page is drawn by the player at the size
// measured from its EMF frame (document/page_size.h).

#include <QByteArray>
#include <QImage>

#include <memory>

namespace emf {
class TMetafile;
}
class QGuiApplication;

namespace qrptool {

// Makes the process a window-less Qt GUI application, which fonts need, for
// as long as the scope lives (it ends before the process does, while the
// caches that hang on the application are still there), on the offscreen
// platform whatever the environment says. Hold one while drawing.
class GuiApplicationScope {
public:
    GuiApplicationScope();
    ~GuiApplicationScope();
    GuiApplicationScope(const GuiApplicationScope&) = delete;
    GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;
};

// The highest resolution at which the page still fits an image.
int LargestImageDpi(const emf::TMetafile& page);

// The most pixels a page's image may have: 800 MB of ARGB.
inline constexpr double MaxImagePixels = 200'000'000.0;

// The page at dpi, on white. Raises EQRError when the image would be too large.
QImage RenderPageImage(const emf::TMetafile& page, double dpi);
QByteArray EncodePng(const QImage& image);
// The page as an SVG document at 96 pixels per inch, on white, holding only
// what shows on the page. Raises EQRError when the drawing would pass the
// budget of an SVG page (see bounded_svg.h).
QByteArray RenderPageSvg(const emf::TMetafile& page);

} // namespace qrptool

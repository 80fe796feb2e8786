#pragma once

// Drawing pages for qrptool render: the size a page measures, a PNG or SVG
// of one page, and a PDF of many pages. Each page is drawn by the player at
// the size measured from its EMF frame.

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <memory>

class QBuffer;
class QIODevice;
class QPainter;
class QPdfWriter;
class TMetafile;

class QGuiApplication;

// Makes the process a window-less Qt GUI application, which fonts need, for
// as long as the scope lives (it ends before the process does, while the
// caches that hang on the application are still there); the offscreen
// platform is used unless another is set. Hold one while drawing.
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
int LargestImageDpi(const TMetafile& page);

// The most pixels a page's image may have: 800 MB of ARGB.
inline constexpr double MaxImagePixels = 200'000'000.0;

// The page at dpi, on white. Raises EQRError when the image would be too large.
QImage RenderPageImage(const TMetafile& page, double dpi);
QByteArray EncodePng(const QImage& image);
// The page as an SVG document at 96 pixels per inch, on white, holding only
// what shows on the page. Raises EQRError when the drawing would pass the
// budget of an SVG page (see bounded_svg.h).
QByteArray RenderPageSvg(const TMetafile& page);

// A PDF written to a device from its position on, one page per AddPage, each
// at its page's measured size with no margins; vector output. The same pages
// always give the same bytes.
class PdfBook {
public:
    explicit PdfBook(QIODevice& device);
    ~PdfBook();
    PdfBook(const PdfBook&) = delete;
    PdfBook& operator=(const PdfBook&) = delete;

    void AddPage(const TMetafile& page);
    // Ends the document; its last bytes are then written.
    void Finish();

private:
    QIODevice& m_device;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

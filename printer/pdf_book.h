#pragma once

// A vector PDF of report pages, each at the size measured from its EMF frame
// with no margins; the page's text stays text, so the PDF can be searched.

#include <memory>

class QIODevice;
class QPainter;
class QPdfWriter;
namespace emf {
class TMetafile;
}

namespace printer {

// A PDF written to a device from its position on, one page per AddPage, so
// that a long report never has to be held in memory. The same pages always
// give the same bytes.
class PdfBook {
public:
    explicit PdfBook(QIODevice& device);
    ~PdfBook();
    PdfBook(const PdfBook&) = delete;
    PdfBook& operator=(const PdfBook&) = delete;

    // Raises EQRError when the page has no size.
    void AddPage(const emf::TMetafile& page);
    // Ends the document; its last bytes are then written.
    void Finish();

private:
    QIODevice& m_device;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace printer

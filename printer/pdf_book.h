#pragma once

// A vector PDF of report pages, each at the size measured from its EMF frame
// with no margins; the page's text stays text, so the PDF can be searched.

#include <QByteArray>

#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;
class TMetafile;

// A PDF in memory, one page per AddPage. The document carries the creation
// time it is given, so the same pages always give the same bytes.
class PdfBook {
public:
    // createdAt: an OLE date; 0 or an invalid one means 1 January 2000.
    explicit PdfBook(double createdAt);
    ~PdfBook();
    PdfBook(const PdfBook&) = delete;
    PdfBook& operator=(const PdfBook&) = delete;

    // Raises EQRError when the page has no size.
    void AddPage(const TMetafile& page);
    // Ends the document and returns its bytes.
    QByteArray Finish();

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    double m_createdAt;
};

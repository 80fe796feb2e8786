#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace platform {

// One print job: the pages are drawn into a temporary PDF laid out like the
// printer's page (paper, orientation, unprintable margins, resolution), each
// page on paper of its own, which is handed to the CUPS queue when the job
// ends. An aborted job is thrown away
// before it reaches the spooler.
class CupsJob {
public:
    struct Options {
        QString Printer;
        QString Title;
        QPageLayout Layout;
        int Resolution = 300;
        int Copies = 1;
        QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
        // When set, the PDF is written to this file and no job is queued.
        QString OutputFile;
    };

    // Raises EPrinter when the temporary file cannot be made.
    explicit CupsJob(Options options);
    ~CupsJob();

    QPainter* Painter() { return &m_painter; }
    // Ends the page and starts the next on paper of the given layout.
    void NewPage(const QPageLayout& layout);
    // Finishes the PDF and queues it (or writes it to the output file);
    // raises EPrinter when CUPS refuses it or the file cannot be written.
    void Submit();
    void Discard();

private:
    void WriteOutputFile();

    Options m_options;
    QTemporaryFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};

} // namespace platform

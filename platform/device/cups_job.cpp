/*
 * Draws a print job into a temporary PDF and then either sends that file to a CUPS queue or copies
 * it to an output file. The constructor opens the first page, NewPage adds further ones, and
 * Submit or Discard ends the job. Painter, PDF writer and file are stacked on each other, so the
 * painter has to end before the file is complete. Failures are raised as EPrinter.
 */
#include "platform/device/cups_job.h"

#include "platform/device/cups_server.h"
#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace platform {

namespace {
const char* SidesFor(QPrinter::DuplexMode duplex) {
    switch (duplex) {
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    default:
        return "one-sided";
    }
}
} // namespace

CupsJob::CupsJob(Options options)
    : m_options(std::move(options)), m_file(QDir::tempPath() + QStringLiteral("/QRPjob-XXXXXX.pdf")) {
    // The file must be open before the writer gets it, and title, resolution and layout must be
    // set before begin, which starts the first page with them.
    if (!m_file.open())
        throw EPrinter(
            QCoreApplication::translate("platform::CupsJob", "Cannot create the print job's spool file")
                .toStdString());
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(m_options.Title);
    m_writer->setCreator(QStringLiteral("Corvanta"));
    m_writer->setResolution(m_options.Resolution);
    m_writer->setPageLayout(m_options.Layout);
    if (!m_painter.begin(m_writer.get()))
        throw EPrinter(
            QCoreApplication::translate("platform::CupsJob", "Printer is not ready").toStdString());
}

CupsJob::~CupsJob() {
    // Submit and Discard have already ended the painter, and Qt warns when an inactive one is
    // ended again.
    if (m_painter.isActive())
        m_painter.end();
}

void CupsJob::NewPage(const QPageLayout& layout) {
    // The layout comes first because it takes effect with the page that newPage starts.
    if (!m_writer->setPageLayout(layout) || !m_writer->newPage())
        throw EPrinter(QCoreApplication::translate("platform::CupsJob", "Printer cannot start a new page")
                           .toStdString());
}

void CupsJob::Submit() {
    // Ending the painter writes the closing part of the PDF. The flush then matters because CUPS
    // opens the file by name and would not see bytes still held in this object's buffer.
    m_painter.end();
    m_file.flush();
    if (!m_options.OutputFile.isEmpty()) {
        WriteOutputFile();
        return;
    }
    // Copies come out whole documents one after the other; a queue that
    // cannot make copies itself then has the filters make them.
    const std::vector<platform::CupsServer::Option> options = {
        {"media", m_options.Layout.pageSize().key().toUtf8()},
        {"copies", QByteArray::number(std::max(1, m_options.Copies))},
        {"collate", "true"},
        {"sides", SidesFor(m_options.Duplex)},
    };
    platform::CupsServer().Submit(m_options.Printer, m_file.fileName(), m_options.Title, options);
}

// The finished PDF replaces the output file only once every byte is written;
// it is copied in blocks, so a long job needs no more memory than a short one.
void CupsJob::WriteOutputFile() {
    constexpr qint64 BlockSize = 1 << 20;
    QSaveFile output(m_options.OutputFile);
    // Writing left the position at the end of the file, so the copy has to rewind first.
    bool written = m_file.seek(0) && output.open(QIODevice::WriteOnly);
    while (written && !m_file.atEnd()) {
        const QByteArray block = m_file.read(BlockSize);
        // An empty block before the end means a failed read; without this test the loop would not
        // finish.
        written = !block.isEmpty() && output.write(block) == block.size();
    }
    if (!written || !output.commit())
        throw EPrinter(QCoreApplication::translate("platform::CupsJob", "Cannot write file %1 (%2)")
                           .arg(m_options.OutputFile, output.errorString())
                           .toStdString());
}

void CupsJob::Discard() {
    m_painter.end();
}

} // namespace platform

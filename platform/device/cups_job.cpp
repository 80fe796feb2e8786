#include "platform/device/cups_job.h"

#include "platform/exceptions.h"

#include <QDir>
#include <QSaveFile>

#include <cups/cups.h>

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

TCupsJob::TCupsJob(Options options)
    : m_options(std::move(options)), m_file(QDir::tempPath() + QStringLiteral("/QRPjob-XXXXXX.pdf")) {
    if (!m_file.open())
        throw EPrinter("Cannot create the print job's spool file");
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(m_options.Title);
    m_writer->setCreator(QStringLiteral("Corvanta"));
    m_writer->setResolution(m_options.Resolution);
    m_writer->setPageLayout(m_options.Layout);
    if (!m_painter.begin(m_writer.get()))
        throw EPrinter("Printer is not ready");
}

TCupsJob::~TCupsJob() {
    if (m_painter.isActive())
        m_painter.end();
}

void TCupsJob::NewPage() {
    if (!m_writer->newPage())
        throw EPrinter("Printer cannot start a new page");
}

void TCupsJob::Submit() {
    m_painter.end();
    m_file.flush();
    if (!m_options.OutputFile.isEmpty()) {
        WriteOutputFile();
        return;
    }
    const QByteArray printer = m_options.Printer.toLocal8Bit();
    const QByteArray title = m_options.Title.toLocal8Bit();
    const QByteArray media = m_options.Layout.pageSize().key().toLocal8Bit();
    const QByteArray copies = QByteArray::number(std::max(1, m_options.Copies));

    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", media.constData(), count, &options);
    count = cupsAddOption("copies", copies.constData(), count, &options);
    // Copies come out whole documents one after the other; a queue that
    // cannot make copies itself then has the filters make them.
    count = cupsAddOption("collate", "true", count, &options);
    count = cupsAddOption("sides", SidesFor(m_options.Duplex), count, &options);
    const int job = cupsPrintFile(printer.constData(), m_file.fileName().toLocal8Bit().constData(),
                                  title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        throw EPrinter(cupsLastErrorString());
}

// The finished PDF replaces the output file only once every byte is written;
// it is copied in blocks, so a long job needs no more memory than a short one.
void TCupsJob::WriteOutputFile() {
    constexpr qint64 BlockSize = 1 << 20;
    QSaveFile output(m_options.OutputFile);
    bool written = m_file.seek(0) && output.open(QIODevice::WriteOnly);
    while (written && !m_file.atEnd()) {
        const QByteArray block = m_file.read(BlockSize);
        written = !block.isEmpty() && output.write(block) == block.size();
    }
    if (!written || !output.commit())
        throw EPrinter("Cannot write file " + QFile::encodeName(m_options.OutputFile).toStdString() + " (" +
                       output.errorString().toStdString() + ")");
}

void TCupsJob::Discard() {
    m_painter.end();
}

} // namespace platform

#include "platform/device/cups_job.h"

#include "platform/exceptions.h"

#include <QDir>

#include <cups/cups.h>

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

void TCupsJob::Discard() {
    m_painter.end();
}

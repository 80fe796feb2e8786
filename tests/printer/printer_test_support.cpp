/*
 * Gives the printer tests their surroundings: devices that record, pages, saved reports and a log
 * of posted messages. The devices are swapped in for the lifetime of one object. Pages come either
 * from hand-written EMF bytes, where the reference device can be chosen, or from drawing at 96
 * pixels per inch, and both kinds can go to WriteReport.
 */
#include "tests/printer/printer_test_support.h"

#include "emf/recorder/metafile_canvas.h"
#include "platform/device/application_printer.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <QFile>

#include <cmath>
#include <cstring>

using namespace platform;
using namespace emf;
using namespace storage;

// The shared printer and the report printers' devices are separate recorders built from the same
// list. The factory captures this to note the latest device, so the object must stay in place
// until the destructor clears the factory. That device belongs to whoever asked for it, so m_last
// may be used no longer than its owner lives.
RecordingDevices::RecordingDevices(std::vector<RecordedPrinterInfo> printers) {
    m_previousShared = SetApplicationPrinter(std::make_unique<RecordingPrinter>(printers));
    SetDevicePrinterFactory([this, printers] {
        auto device = std::make_unique<RecordingPrinter>(printers);
        m_last = device.get();
        return device;
    });
}

RecordingDevices::~RecordingDevices() {
    SetDevicePrinterFactory({});
    SetApplicationPrinter(std::move(m_previousShared));
}

namespace {
// The caller must keep offset + 4 within the vector. The value goes out in the machine's byte
// order, which has to be little-endian to match EMF.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

int PixelsAt96(double millimetres) {
    return static_cast<int>(std::lround(millimetres / 25.4 * 96));
}
} // namespace

// An EMF header of 88 bytes and an EOF record; the page measures its frame in
// the reference device's pixels.
TMetafile BlankPage(double widthMm, double heightMm, const ReferenceDevice& reference) {
    // 88 header bytes and 20 for the end record; what is not written below stays zero, including
    // the frame's left and top.
    std::vector<uint8_t> bytes(108, 0);
    PutU32(bytes, 0, 1);
    PutU32(bytes, 4, 88);
    // The frame is in hundredths of a millimetre: 210 mm is stored as 21000.
    PutU32(bytes, 32, static_cast<uint32_t>(std::lround(widthMm * 100)));
    PutU32(bytes, 36, static_cast<uint32_t>(std::lround(heightMm * 100)));
    PutU32(bytes, 40, 0x464D4520);
    PutU32(bytes, 44, 0x10000);
    // Must equal the size of the vector, just as the next value must equal the number of records.
    PutU32(bytes, 48, 108);
    PutU32(bytes, 52, 2);
    PutU32(bytes, 56, 1);
    PutU32(bytes, 72, static_cast<uint32_t>(reference.pixelsX));
    PutU32(bytes, 76, static_cast<uint32_t>(reference.pixelsY));
    PutU32(bytes, 80, static_cast<uint32_t>(reference.millimetresX));
    PutU32(bytes, 84, static_cast<uint32_t>(reference.millimetresY));
    PutU32(bytes, 88, 14);
    PutU32(bytes, 92, 20);
    PutU32(bytes, 100, 16);
    PutU32(bytes, 104, 20);
    TMetafile page;
    page.SetEmfBytes(std::move(bytes));
    return page;
}

TMetafile DrawnPage(double widthMm, double heightMm, const QRectF& blackMm, const QString& text) {
    TMetafile page;
    page.SetWidth(PixelsAt96(widthMm));
    page.SetHeight(PixelsAt96(heightMm));
    {
        // The block ends the canvas's life before the page it records into is returned.
        TMetafileCanvas canvas(page, 96);
        QPainter& painter = canvas.Painter();
        const double scale = 96 / 25.4;
        painter.fillRect(QRectF(blackMm.x() * scale, blackMm.y() * scale, blackMm.width() * scale,
                                blackMm.height() * scale),
                         Qt::black);
        if (!text.isEmpty()) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(24);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // In pixels, not millimetres; the point is the left end of the text's baseline.
            painter.drawText(QPointF(40, 60), text);
        }
    }
    return page;
}

void WriteReport(const QString& fileName, const std::vector<TMetafile>& pages) {
    TQRPageList list;
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (const TMetafile& page : pages)
        list.AppendPage(page);
    list.CommitHeader();
    list.WriteReportFile(QFile::encodeName(fileName).toStdString());
}

std::vector<WPARAM> MessageLog::Params(unsigned msg) const {
    std::vector<WPARAM> params;
    for (const LoggedMessage& message : messages)
        if (message.msg == msg)
            params.push_back(message.wParam);
    return params;
}

bool MessageLog::event(QEvent* event) {
    if (event->type() != MessageEvent::EventType())
        return QObject::event(event);
    const auto* message = static_cast<MessageEvent*>(event);
    // Logged before the handler runs, so the handler finds the message already in the list.
    messages.push_back({message->Msg, message->WParam, message->LParam});
    if (onMessage)
        onMessage(messages.back());
    return true;
}

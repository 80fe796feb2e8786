#pragma once

#include "emf/format/metafile.h"
#include "platform/device/recording_printer.h"
#include "platform/window_messages.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Installs recording printers as the application's printer and as the device
// of every report printer made meanwhile; restores the previous ones after.
class RecordingDevices {
public:
    explicit RecordingDevices(std::vector<platform::RecordedPrinterInfo> printers = {
                                  platform::RecordedPrinterInfo{}});
    ~RecordingDevices();
    RecordingDevices(const RecordingDevices&) = delete;
    RecordingDevices& operator=(const RecordingDevices&) = delete;

    // The device of the report printer made last.
    platform::RecordingPrinter& Last() const { return *m_last; }

private:
    std::unique_ptr<platform::TPrinter> m_previousShared;
    platform::RecordingPrinter* m_last = nullptr;
};

// The reference device an EMF header names: its size in pixels and in
// millimetres.
struct ReferenceDevice {
    int pixelsX = 960;
    int pixelsY = 960;
    int millimetresX = 254;
    int millimetresY = 254;
};

// A blank page of the given size, as recorded on the reference device (by
// default a 96 pixels-per-inch screen).
emf::TMetafile BlankPage(double widthMm, double heightMm, const ReferenceDevice& reference = {});
// A page of the given size with a black rectangle (in millimetres) and a line
// of text at its top left, recorded through the metafile canvas at 96 ppi.
emf::TMetafile DrawnPage(double widthMm, double heightMm, const QRectF& blackMm, const QString& text = {});
// Writes a saved report holding the pages.
void WriteReport(const QString& fileName, const std::vector<emf::TMetafile>& pages);

struct LoggedMessage {
    unsigned msg;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
};

// Records every window message it receives; an optional handler runs on each.
class MessageLog : public QObject {
public:
    std::vector<LoggedMessage> messages;
    std::function<void(const LoggedMessage&)> onMessage;

    std::vector<platform::WPARAM> Params(unsigned msg) const;

protected:
    bool event(QEvent* event) override;
};

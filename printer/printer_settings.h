#pragma once

#include "printer/paper_tables.h"

#include "platform/device/device_mode.h"

#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class TPrinter;
}

namespace printer {

// The report printer's view of one printer device: what it offers (paper
// sizes, declared device-mode fields, resolution, unprintable margins,
// physical paper size) and the choices a print job will use. It reads them
// from the device, lets its owner change them within what the device
// supports, and writes them into the device mode before a job.
class TPrinterSettings {
public:
    TPrinterSettings() = default;
    TPrinterSettings(const TPrinterSettings&) = delete;
    TPrinterSettings& operator=(const TPrinterSettings&) = delete;

    platform::TPrinter* SourcePrinter() const { return m_sourcePrinter; }
    // Stores the device (not owned) and reads it when it lists a printer.
    void SetSourcePrinter(platform::TPrinter* printer);

    // Reads everything from the device; nothing without one. Lets the
    // application process its pending messages first.
    void ReadFromDevice();
    // Writes the choices into the device mode and hands it back to the device
    // for the next job.
    void ApplyToDevice();

    // Every bit of `field` is declared in the dmFields of the device mode
    // last read; false without a device or for a negative field.
    bool FieldSupported(int field) const;
    void MarkField(int field);

    const QString& DeviceName() const { return m_deviceName; }
    const QString& DriverName() const { return m_driverName; }
    const QString& PortName() const { return m_portName; }

    int32_t Copies() const { return m_copies; }
    bool Duplex() const { return m_duplex; }
    TPrinterOrientation Orientation() const { return m_orientation; }
    TQRBin OutputBin() const { return m_outputBin; }
    TQRPaperSize PaperSize() const { return m_paperSize; }
    int32_t ResolutionX() const { return m_resolutionX; }
    int32_t ResolutionY() const { return m_resolutionY; }
    int32_t UnprintableLeft() const { return m_unprintableLeft; }
    int32_t UnprintableTop() const { return m_unprintableTop; }
    // For sizes Letter..Custom; false for Default.
    bool SizeSupported(TQRPaperSize size) const { return m_sizeSupported[static_cast<int>(size)]; }
    // Tenths of a millimetre: the table's for Letter..ESheet, the stored ones
    // for Default and Custom.
    int32_t SheetWidth() const;
    int32_t SheetLength() const;

    // Writers, each kept within what the device supports.
    void SetCopies(int32_t copies);
    // Two-sided printing goes into the device mode only when switched on; off,
    // the device's own duplex setting stays.
    void SetDuplex(bool duplex);
    void SetOrientation(TPrinterOrientation orientation);
    void SetOutputBin(TQRBin bin);
    void SetPaperSize(TQRPaperSize size);
    void SetSheetWidth(int32_t tenths);
    void SetSheetLength(int32_t tenths);

private:
    void FetchDevice();
    void ReadDriverName();
    void ReadChoices();
    void ReadMetrics();
    void ReadSupportedSizes();
    void WriteChoices();

    platform::TPrinter* m_sourcePrinter = nullptr;
    QString m_deviceName;
    QString m_driverName;
    QString m_portName;
    // The device's own device-mode block (it lives as long as the device).
    platform::DEVMODE* m_modeData = nullptr;

    int32_t m_copies = 0;
    bool m_duplex = false;
    TPrinterOrientation m_orientation = poPortrait;
    TQRBin m_outputBin = TQRBin::First;
    TQRPaperSize m_paperSize = TQRPaperSize::A4;
    std::array<bool, PaperSizeCount> m_sizeSupported{};
    int32_t m_sheetWidth = 0;
    int32_t m_sheetLength = 0;
    int32_t m_resolutionX = 0;
    int32_t m_resolutionY = 0;
    int32_t m_unprintableLeft = 0;
    int32_t m_unprintableTop = 0;
};

// Selects the printer's current device again without a device mode, so that
// it reloads the driver's default device mode.
void ResetDeviceMode(platform::TPrinter& printer);

} // namespace printer

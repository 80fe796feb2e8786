/*
 * Reads a printer's names, device mode, metrics and paper list into members, lets setters change
 * the choices, and writes those choices back before a job. FetchDevice comes first in both
 * directions, because it supplies the device name and the mode block that the later steps use.
 * Setters such as SetCopies consult the dmFields flags through FieldSupported and silently drop a
 * change the device does not declare. Sheet sizes and margins are held in tenths of a millimetre.
 */
#include "printer/printer_settings.h"

#include "platform/app_services.h"
#include "platform/device/printer_device.h"

#include <vector>

using namespace platform;

namespace printer {

namespace {
// The spooler hands the driver information back in a buffer of this size; a
// path that does not fit leaves the driver name the device reported.
const int DriverInfoBufferSize = 255;
const int DriverFileNameChars = 63;
// More paper codes than any driver lists: such an answer is taken as a failure.
const int MaxPaperCodes = 65536;

// Device pixels to tenths of a millimetre; 0 for a device without resolution.
int32_t PixelsToTenths(int pixels, int pixelsPerInch) {
    if (pixelsPerInch <= 0)
        return 0;
    // An inch is 254 tenths of a millimetre: 4960 pixels at 600 per inch give 2099.73, rounded to
    // 2100.
    return RoundHalfEven(static_cast<long double>(pixels) / pixelsPerInch * 254);
}
} // namespace

// With null, the values read earlier stay, but FieldSupported then answers false, so the setters
// that depend on it change nothing.
void TPrinterSettings::SetSourcePrinter(TPrinter* printer) {
    m_sourcePrinter = printer;
    if (printer != nullptr && !printer->Printers().isEmpty())
        ReadFromDevice();
}

void TPrinterSettings::ReadFromDevice() {
    if (m_sourcePrinter == nullptr)
        return;
    ProcessPendingMessages();
    FetchDevice();
    ReadDriverName();
    ReadChoices();
    ReadMetrics();
    ReadSupportedSizes();
}

void TPrinterSettings::FetchDevice() {
    m_sourcePrinter->GetPrinter(m_deviceName, m_driverName, m_portName, m_modeData);
    // Asks once more when the first call gave no mode block. If it is still null, ReadChoices
    // falls back to its defaults, because FieldSupported is false.
    if (m_modeData == nullptr)
        m_sourcePrinter->GetPrinter(m_deviceName, m_driverName, m_portName, m_modeData);
}

// The driver's file name (the part of its path after the last separator),
// at most 63 characters.
void TPrinterSettings::ReadDriverName() {
    QString path;
    if (!m_sourcePrinter->GetPrinterDriver(m_deviceName, path) ||
        path.toLocal8Bit().size() >= DriverInfoBufferSize)
        return;
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const auto separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    m_driverName = path.mid(separator + 1).left(DriverFileNameChars);
}

void TPrinterSettings::ReadChoices() {
    m_copies = FieldSupported(DM_COPIES) ? m_modeData->dmCopies : 1;
    m_outputBin = TQRBin::First;
    if (FieldSupported(DM_DEFAULTSOURCE))
        m_outputBin = BinForCode(m_modeData->dmDefaultSource).value_or(TQRBin::First);
    m_duplex = FieldSupported(DM_DUPLEX) && m_modeData->dmDuplex != DMDUP_SIMPLEX;
    // A paper code outside the table also becomes Default, which makes WriteChoices leave the
    // device's own paper size alone.
    m_paperSize = TQRPaperSize::Default;
    if (FieldSupported(DM_PAPERSIZE))
        m_paperSize = PaperSizeForCode(m_modeData->dmPaperSize).value_or(TQRPaperSize::Default);
}

void TPrinterSettings::ReadMetrics() {
    const TPrinter& device = *m_sourcePrinter;
    // The resolutions come first because the conversions below divide by them.
    m_resolutionX = device.GetDeviceCaps(LOGPIXELSX);
    m_resolutionY = device.GetDeviceCaps(LOGPIXELSY);
    m_unprintableLeft = PixelsToTenths(device.GetDeviceCaps(PHYSICALOFFSETX), m_resolutionX);
    m_unprintableTop = PixelsToTenths(device.GetDeviceCaps(PHYSICALOFFSETY), m_resolutionY);
    m_sheetWidth = PixelsToTenths(device.GetDeviceCaps(PHYSICALWIDTH), m_resolutionX);
    m_sheetLength = PixelsToTenths(device.GetDeviceCaps(PHYSICALHEIGHT), m_resolutionY);
}

void TPrinterSettings::ReadSupportedSizes() {
    m_sizeSupported.fill(false);
    // The call without a buffer only returns the number of codes; the second call fills a buffer
    // of that size.
    const int count =
        m_sourcePrinter->DeviceCapabilities(m_deviceName, m_portName, DC_PAPERS, nullptr, m_modeData);
    if (count > 0 && count <= MaxPaperCodes) {
        std::vector<uint16_t> codes(count);
        const int listed = m_sourcePrinter->DeviceCapabilities(m_deviceName, m_portName, DC_PAPERS,
                                                               codes.data(), m_modeData);
        // The second answer may differ from the first: with room for 40 codes, 38 keeps 38 and -1
        // keeps none.
        codes.resize(std::clamp(listed, 0, count));
        for (const uint16_t code : codes) {
            const auto size = PaperSizeForCode(code);
            if (size && *size != TQRPaperSize::Default)
                m_sizeSupported[static_cast<int>(*size)] = true;
        }
    }
    // Custom is offered whatever the driver lists, so that SetPaperSize can select it and open the
    // sheet setters.
    m_sizeSupported[static_cast<int>(TQRPaperSize::Custom)] = true;
}

void TPrinterSettings::ApplyToDevice() {
    if (m_sourcePrinter == nullptr)
        return;
    // Fetched again so that the choices go into the device's current mode block; this also
    // replaces the shortened driver name with the one the device reports, which SetPrinter gets
    // back.
    FetchDevice();
    WriteChoices();
    m_sourcePrinter->SetPrinter(m_deviceName, m_driverName, m_portName, m_modeData);
}

// Each value is paired with its dmFields flag, since a driver takes notice only of members flagged
// there. Copies, bin and orientation are written whether or not the device declared them.
void TPrinterSettings::WriteChoices() {
    DEVMODE& mode = *m_modeData;
    if (m_paperSize == TQRPaperSize::Custom) {
        if (FieldSupported(DM_PAPERLENGTH)) {
            MarkField(DM_PAPERLENGTH);
            mode.dmPaperLength = static_cast<int16_t>(m_sheetLength);
        }
        if (FieldSupported(DM_PAPERWIDTH)) {
            MarkField(DM_PAPERWIDTH);
            mode.dmPaperWidth = static_cast<int16_t>(m_sheetWidth);
        }
    }
    if (m_duplex) {
        MarkField(DM_DUPLEX);
        mode.dmDuplex = DMDUP_HORIZONTAL;
    }
    // Default has no paper code to send, so the size already in the mode block stays.
    if (FieldSupported(DM_PAPERSIZE) && m_paperSize != TQRPaperSize::Default) {
        MarkField(DM_PAPERSIZE);
        mode.dmPaperSize = PaperCodes[static_cast<int>(m_paperSize)];
    }
    MarkField(DM_COPIES);
    mode.dmCopies = static_cast<int16_t>(m_copies & 0xFFFF);
    MarkField(DM_DEFAULTSOURCE);
    // Bit 0x100 of the old source is carried over: bin code 4 over an old value of 0x0107 gives
    // 0x0104.
    mode.dmDefaultSource =
        static_cast<int16_t>(BinCodes[static_cast<int>(m_outputBin)] | (mode.dmDefaultSource & 0x100));
    MarkField(DM_ORIENTATION);
    mode.dmOrientation = m_orientation == poPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
}

bool TPrinterSettings::FieldSupported(int field) const {
    if (m_sourcePrinter == nullptr || m_modeData == nullptr || field < 0)
        return false;
    const auto bits = static_cast<uint32_t>(field);
    return (m_modeData->dmFields & bits) == bits;
}

void TPrinterSettings::MarkField(int field) {
    if (m_modeData != nullptr)
        m_modeData->dmFields |= static_cast<uint32_t>(field);
}

int32_t TPrinterSettings::SheetWidth() const {
    const auto dimension = PaperDimensionOf(m_paperSize);
    return dimension ? TenthsOf(dimension->Width) : m_sheetWidth;
}

int32_t TPrinterSettings::SheetLength() const {
    const auto dimension = PaperDimensionOf(m_paperSize);
    return dimension ? TenthsOf(dimension->Length) : m_sheetLength;
}

void TPrinterSettings::SetCopies(int32_t copies) {
    if (FieldSupported(DM_COPIES))
        m_copies = copies;
}

void TPrinterSettings::SetDuplex(bool duplex) {
    if (FieldSupported(DM_DUPLEX))
        m_duplex = duplex;
}

void TPrinterSettings::SetOrientation(TPrinterOrientation orientation) {
    if (FieldSupported(DM_ORIENTATION))
        m_orientation = orientation;
}

void TPrinterSettings::SetOutputBin(TQRBin bin) {
    if (FieldSupported(DM_DEFAULTSOURCE))
        m_outputBin = bin;
}

// Default needs its own test because its entry in the supported table is never set.
void TPrinterSettings::SetPaperSize(TQRPaperSize size) {
    if (SizeSupported(size) || size == TQRPaperSize::Default)
        m_paperSize = size;
}

// Ignored unless Custom is already selected, so call SetPaperSize first. Until a new value is set,
// Custom keeps the physical size read from the device.
void TPrinterSettings::SetSheetWidth(int32_t tenths) {
    if (m_paperSize == TQRPaperSize::Custom)
        m_sheetWidth = tenths;
}

void TPrinterSettings::SetSheetLength(int32_t tenths) {
    if (m_paperSize == TQRPaperSize::Custom)
        m_sheetLength = tenths;
}

// A TPrinterSettings on the same printer still holds the choices it read before, so it has to read
// the device again afterwards.
void ResetDeviceMode(TPrinter& printer) {
    QString device;
    QString driver;
    QString port;
    DEVMODE* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    printer.SetPrinter(device, driver, port, nullptr);
}

} // namespace printer

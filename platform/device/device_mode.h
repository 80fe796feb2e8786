#pragma once

#include <cstdint>

namespace platform {

// The part of a Windows DEVMODE record that the printer settings read and
// write. Members keep their Windows names and 16-bit widths; dmFields says
// which members the device declares.
struct DEVMODE {
    uint32_t dmFields = 0;
    int16_t dmOrientation = 1;
    int16_t dmPaperSize = 0;
    int16_t dmPaperLength = 0; // tenths of a millimetre
    int16_t dmPaperWidth = 0;  // tenths of a millimetre
    int16_t dmCopies = 1;
    int16_t dmDefaultSource = 0;
    int16_t dmDuplex = 1;

    bool operator==(const DEVMODE&) const = default;
};

// dmFields flags.
inline constexpr uint32_t DM_ORIENTATION = 0x0001;
inline constexpr uint32_t DM_PAPERSIZE = 0x0002;
inline constexpr uint32_t DM_PAPERLENGTH = 0x0004;
inline constexpr uint32_t DM_PAPERWIDTH = 0x0008;
inline constexpr uint32_t DM_COPIES = 0x0100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x0200;
inline constexpr uint32_t DM_DUPLEX = 0x1000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;

inline constexpr int16_t DMDUP_SIMPLEX = 1;
inline constexpr int16_t DMDUP_VERTICAL = 2;
inline constexpr int16_t DMDUP_HORIZONTAL = 3;

inline constexpr int16_t DMPAPER_USER = 256;

// Paper source codes (dmDefaultSource).
inline constexpr int16_t DMBIN_UPPER = 1;
inline constexpr int16_t DMBIN_AUTO = 7;
inline constexpr int16_t DMBIN_CASSETTE = 14;
inline constexpr int16_t DMBIN_FORMSOURCE = 15;

// GetDeviceCaps indexes.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// DeviceCapabilities index for the list of supported paper codes.
inline constexpr int DC_PAPERS = 2;

} // namespace platform

#pragma once

#include "printer/preview_interface.h"

namespace preview {

// The standard preview window's factory: the class PreviewInterfaceClass
// holds, so that a report printer's OpenPreview opens a TQRStandardPreview.
class TQRStandardPreviewInterface : public printer::TQRPreviewInterface {
public:
    // Opens the window modeless, with the page position shown, and returns
    // at once.
    QObject* ShowPreviewWindow(printer::TQRPrinter* printer) override;
    // Opens the window and returns when it has been closed; the window frees
    // itself once control is back in the event loop.
    QObject* ShowPreviewWindowModal(printer::TQRPrinter* printer) override;
};

// Makes PreviewInterfaceClass hold TQRStandardPreviewInterface. The program
// calls it once at start, before any report printer opens a preview.
void RegisterStandardPreview();

} // namespace preview

#pragma once

#include <functional>
#include <memory>

class QObject;

namespace printer {

class TQRPrinter;

// The factory through which a report printer opens its default preview
// window. This base opens nothing; the widget layer installs the standard
// preview window's factory at program start, so that this library needs no
// widgets.
class TQRPreviewInterface {
public:
    virtual ~TQRPreviewInterface() = default;
    // Opens the preview window modeless; returns it, or none.
    virtual QObject* ShowPreviewWindow(TQRPrinter* printer);
    // Opens the preview window and runs it modally; returns it, or none.
    virtual QObject* ShowPreviewWindowModal(TQRPrinter* printer);
};

// The process-wide "class" of preview factory: OpenPreview makes one instance
// of it for each preview it opens. Setting an empty one restores the base.
using TQRPreviewInterfaceClass = std::function<std::unique_ptr<TQRPreviewInterface>()>;
const TQRPreviewInterfaceClass& PreviewInterfaceClass();
void SetPreviewInterfaceClass(TQRPreviewInterfaceClass factoryClass);

// Implemented by a preview control that shows a report printer: the printer
// detaches it when it is destroyed. The control sets its report printer to
// none, which sets the printer's PreviewOpen to false and PreviewClient to
// none.
class ReportPrinterClient {
public:
    virtual ~ReportPrinterClient() = default;
    virtual void DetachReportPrinter() = 0;
};

} // namespace printer

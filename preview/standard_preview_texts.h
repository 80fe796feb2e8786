#pragma once

namespace preview {

// Every text the standard preview window shows. Captions and hints are
// Portuguese; the page text, the dialog titles, the open filter's description
// and the one message are the report units' English texts.
namespace PreviewTexts {
inline constexpr const char* Caption = "Corvanta - Visualizador de Relatórios";
inline constexpr const char* DividerHint = "separador";
inline constexpr const char* InitialPages = "Páginas";
inline constexpr const char* PageOf = "Page %1 of %2";
inline constexpr const char* Percent = "%1%";

inline constexpr const char* SaveReportTitle = "Save report";
inline constexpr const char* LoadReportTitle = "Load report";
inline constexpr const char* ReportFile = "Report file";
inline constexpr const char* ReportExtension = "QRP";
inline constexpr const char* FileDoesNotExist = "File does not exist";
inline constexpr const char* CancelPrint = "&Cancelar";
} // namespace PreviewTexts

} // namespace preview

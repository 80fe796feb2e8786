#pragma once

namespace preview {

// The viewer speaks Brazilian Portuguese: the texts it adds to the windows
// are written in English in the code (tr()) and translated by the catalogue
// compiled from preview/translations/corvanta_pt_BR.ts into the program,
// with those of the other modules (every `:/i18n/*_pt_BR.qm`: app, desktop,
// printer, document, platform), and Qt's own texts by Qt's catalogue
// (qtbase_pt_BR) where the system has it. The layers without Qt are handed a
// translator over the same catalogues (platform/message_translation.h).
// Another language is another catalogue.
void InstallViewerTranslations();

} // namespace preview

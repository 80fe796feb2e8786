#pragma once

namespace preview {

// The viewer speaks Brazilian Portuguese: the texts it adds to the windows
// are written in English in the code (tr()) and translated by the catalogue
// compiled from preview/translations/corvanta_pt_BR.ts into the program,
// with those of the modules above (app/translations). Another language is
// another catalogue.
void InstallViewerTranslations();

} // namespace preview

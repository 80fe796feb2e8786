#pragma once

// How text is folded for searching, by the word search of a document and by
// the archive index alike. Qt Core only.

#include <QString>

namespace document {

// Text folded for searching: case folded, accents removed (decomposed, then
// the combining marks dropped), so "Período" and "PERIODO" match.
QString FoldForSearch(const QString& text);

} // namespace document

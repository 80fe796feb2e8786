#pragma once

#include <QString>

// Text folded for searching: case folded, accents removed (decomposed, then
// the combining marks dropped), so "Período" and "PERIODO" match.
QString FoldForSearch(const QString& text);

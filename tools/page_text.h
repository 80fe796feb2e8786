#pragma once

// The text of a page in reading order: the strings the page draws, as the
// player places them, gathered into lines (runs whose baselines lie within
// half a font height of each other), each line read left to right with a
// space where the gap between runs is wider than a third of the font height.

#include "emf/player/emf_player.h"

#include <QString>
#include <QStringList>

#include <vector>

class TMetafile;

// The strings of a page with their positions, in record order.
std::vector<TextRun> PageTextRuns(const TMetafile& page);
// Runs gathered into lines, top to bottom; empty lines are left out.
QStringList LinesFromRuns(std::vector<TextRun> runs);
QStringList PageLines(const TMetafile& page);

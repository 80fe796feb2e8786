#pragma once

#include "document/page_text.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace preview {

// The runs of a page that a rectangle (millimetres from the page's top left)
// covers, in the order the page draws them.
std::vector<int> RunsInRect(const document::PageText& text, const QRectF& rectMm);
// Every run of the page.
std::vector<int> AllRuns(const document::PageText& text);
// The text of those runs in reading order: the lines they make, built as the
// document layer builds a page's lines, one to a line of text.
QString TextOfRuns(const document::PageText& text, const std::vector<int>& runs);

} // namespace preview

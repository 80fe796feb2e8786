#pragma once

// Walking the lines of a report's pages for qrptool text and find: every
// page (or one) in order, a page that cannot be read reported and stepped
// over, so that one damaged page does not hide the rest.

#include "tools/tool_command.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace qrptool {

// Calls visit(pageNumber, lines) for each page of file (only `page` when
// set). Returns ExitOk, or ExitFailure when the file or a page could not be
// read (each reported on stderr).
int VisitPageLines(const std::string& file, CompressedOption compressed, std::optional<int32_t> page,
                   const std::function<void(int32_t, const QStringList&)>& visit);

} // namespace qrptool

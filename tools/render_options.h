#pragma once

// The options of qrptool render, checked: where the output goes and in which
// form, which page, at what resolution, with how many workers.

#include "tools/tool_command.h"

#include <optional>
#include <string>
#include <vector>

namespace qrptool {

enum class RenderFormat { Png, Svg, Pdf };

struct RenderOptions {
    std::vector<std::string> files;
    std::string out;    // StandardOutput: the one PNG, SVG or PDF (--format, default pdf) goes to stdout
    bool batch = false; // out is a folder: one output per report (or per page)
    RenderFormat format = RenderFormat::Pdf;
    std::optional<int32_t> page; // --page; default: page 1 for PNG/SVG, every page for PDF
    double dpi = 96;
    int jobs = 1;
    CompressedOption compressed = CompressedOption::Auto;
};

// The options of tool, or the message of a usage error.
struct ParsedRenderOptions {
    RenderOptions options;
    std::string error; // empty when the options are sound
};
ParsedRenderOptions ParseRenderOptions(const ToolArgs& tool);

// A whole number in [low, high] written alone in text.
std::optional<int> ParseBoundedInt(const std::string& text, int low, int high);

} // namespace qrptool

/*
 * Turns the parsed command line into render options, stopping at the first error, whose message is
 * returned beside the options. The output name is settled first, as it decides between batch and
 * single output; that choice governs the format, and the format in turn decides whether --dpi is
 * allowed.
 */
#include "tools/render_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <thread>

namespace qrptool {

namespace {

constexpr int MaxDpi = 2400;
constexpr int MaxJobs = 256;

std::optional<RenderFormat> FormatFromName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "png")
        return RenderFormat::Png;
    if (name == "svg")
        return RenderFormat::Svg;
    if (name == "pdf")
        return RenderFormat::Pdf;
    return std::nullopt;
}

// The extension keeps its dot, so report.PDF yields ".PDF" and then PDF whatever the case; a lone
// dot counts as no extension.
std::optional<RenderFormat> FormatFromExtension(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    return extension.size() > 1 ? FormatFromName(extension.substr(1)) : std::nullopt;
}

// A trailing slash names a folder even if none exists yet. The error argument keeps a failed
// lookup from throwing, so it reads as not a folder.
bool NamesFolder(const std::string& out) {
    std::error_code error;
    return out.ends_with('/') || std::filesystem::is_directory(out, error);
}

int DefaultJobs() {
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(MaxJobs)));
}

// The form of the output; empty error when it is sound.
std::string ChooseFormat(const ToolArgs& tool, RenderOptions& options) {
    auto format = tool.Option("--format");
    // A batch and standard output have no file extension to go by, so --format decides there, with
    // pdf as the default.
    if (options.batch) {
        auto chosen = FormatFromName(format.value_or("pdf"));
        if (!chosen || *chosen == RenderFormat::Svg)
            return "--format takes pdf or png";
        options.format = *chosen;
        return {};
    }
    if (options.out == StandardOutput) {
        auto chosen = FormatFromName(format.value_or("pdf"));
        if (!chosen)
            return "--format takes pdf, png or svg";
        options.format = *chosen;
        return {};
    }
    if (format)
        return "--format applies only when -o names a folder";
    auto chosen = FormatFromExtension(options.out);
    if (!chosen)
        return "the output must end in .png, .svg or .pdf, or name a folder";
    options.format = *chosen;
    return {};
}

// --page, --dpi and -j; empty error when they are sound.
std::string ReadNumbers(const ToolArgs& tool, RenderOptions& options) {
    if (auto page = tool.Option("--page")) {
        options.page = ParseBoundedInt(*page, 1, INT32_MAX);
        if (!options.page)
            return "not a page number: " + *page;
    }
    if (auto dpi = tool.Option("--dpi")) {
        // Needs options.format, so ChooseFormat has to run before this function.
        if (options.format != RenderFormat::Png)
            return "--dpi applies only to PNG output";
        auto value = ParseBoundedInt(*dpi, 1, MaxDpi);
        if (!value)
            return "--dpi takes a whole number from 1 to " + std::to_string(MaxDpi);
        options.dpi = *value;
    }
    options.jobs = DefaultJobs();
    if (auto jobs = tool.Option("-j")) {
        auto value = ParseBoundedInt(*jobs, 1, MaxJobs);
        if (!value)
            return "-j takes a whole number from 1 to " + std::to_string(MaxJobs);
        options.jobs = *value;
    }
    return {};
}

} // namespace

std::optional<int> ParseBoundedInt(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops before the end, while empty text, a leading
    // plus or space, and a value too large for int give an error.
    if (error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

ParsedRenderOptions ParseRenderOptions(const ToolArgs& tool) {
    ParsedRenderOptions parsed;
    RenderOptions& options = parsed.options;
    options.files = tool.args;
    options.compressed = tool.compressed;
    auto out = tool.Option("-o");
    if (!out || out->empty()) {
        parsed.error = "render needs -o OUT";
        return parsed;
    }
    options.out = *out;
    if (options.out == StandardOutput && options.files.size() > 1) {
        parsed.error = "-o - takes one file";
        return parsed;
    }
    // Several files make a batch even if the output name does not look like a folder.
    options.batch = options.out != StandardOutput && (options.files.size() > 1 || NamesFolder(options.out));
    parsed.error = ChooseFormat(tool, options);
    if (parsed.error.empty())
        parsed.error = ReadNumbers(tool, options);
    // Checked last because options.page is filled in by ReadNumbers.
    if (parsed.error.empty() && options.batch && options.page)
        parsed.error = "--page applies only to a single output file";
    return parsed;
}

} // namespace qrptool

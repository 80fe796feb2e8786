// make-sample-report OUT.qrp [PAGES]
// Writes the sample customer report as a saved-report file, its pages
// recorded by the project's own recorder at 96 pixels per inch.
#include "samples/sample_report_file.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

constexpr int PixelsPerInch = 96;
constexpr int DefaultPages = 3;
constexpr int MaxPages = 999;

int Usage() {
    std::fprintf(stderr, "usage: make-sample-report OUT.qrp [PAGES]   (PAGES 1..%d, default %d)\n", MaxPages,
                 DefaultPages);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3)
        return Usage();
    int pageCount = DefaultPages;
    if (argc == 3) {
        char* end = nullptr;
        const long value = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || value < 1 || value > MaxPages)
            return Usage();
        pageCount = int(value);
    }
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        WriteSampleReportFile(argv[1], pageCount, PixelsPerInch);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-sample-report: %s\n", error.what());
        return 1;
    }
    std::printf("%s: %d pages\n", argv[1], pageCount);
    return 0;
}

// make-text-heavy-report PAGES OUT.qrp [EMF_FOLDER]: writes the benchmark's
// text-heavy report (see text_heavy_report.h), and with a folder also each
// page as EMF_FOLDER/page-N.emf for other converters.
#include "bench/tools/text_heavy_report.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace platform;
using namespace emf;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: make-text-heavy-report PAGES OUT.qrp [EMF_FOLDER]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    try {
        WriteTextHeavyReport(argv[2], std::atoi(argv[1]), argc == 4 ? argv[3] : "");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-text-heavy-report: %s\n", error.what());
        return 1;
    }
    return 0;
}

#include "platform/app_services.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace platform;

int main(int argc, char** argv) {
    // Test discovery runs the program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

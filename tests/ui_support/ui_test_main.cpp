// The main of UI tests: a QApplication on the offscreen platform with a 1024 x 768 screen
// (BW_TEST_SCREEN=<width>x<height> names another; QT_QPA_PLATFORM set already is kept), the
// user's settings in a folder of the process's own, then every test.

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>

#include "ui_support/ui_environment.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        int width = 1024;
        int height = 768;
        if (const char* screen = std::getenv("BW_TEST_SCREEN")) {
            (void)std::sscanf(screen, "%dx%d", &width, &height);
        }
        setenv("QT_QPA_PLATFORM", bw::test::OffscreenPlatform(width, height).c_str(), 1);
    }
    const bw::test::ScopedSettingsFolder settings;
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The main of UI tests: a QApplication on the offscreen platform with a 1024 x 768 screen
// (unless QT_QPA_PLATFORM is set already), the user's settings in a folder of the process's
// own, then every test.

#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>

#include "ui_support/ui_environment.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", bw::test::OffscreenPlatform(1024, 768).c_str(), 1);
    }
    const bw::test::ScopedSettingsFolder settings;
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

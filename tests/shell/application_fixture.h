#pragma once
// A running Application in the test process: classes registered once, the object built and
// its windows created, as the entry point does before its message loop, with no folder
// choice or recent project remembered from an earlier test.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/window/window_types.h"
#include "shell/application.h"

namespace bw::test {

class ApplicationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the message loop with the program's accelerators; script runs once the loop has
    // started and must end it (closing the main window). A loop still running after ten
    // seconds is ended with 99. Answers the loop's exit code.
    int RunLoop(const std::function<void()>& script);

    std::unique_ptr<Application> application;
};

}  // namespace bw::test

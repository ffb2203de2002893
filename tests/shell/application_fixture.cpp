#include "application_fixture.h"

#include <cstdlib>

#include <QTimer>

#include "platform/window/message_loop.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "shell/brindlewick_main.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

void ApplicationTest::SetUpTestSuite() {
    // The program keeps its recent projects in the user's configuration folder: a folder of
    // the tests' own, never the user's.
    static const TempDir configuration;
    ::setenv("XDG_CONFIG_HOME", configuration.Path().c_str(), 1);
    LoadProgramTexts(0);
    // A second test suite in the same process finds the classes there already.
    (void)RegisterApplicationClasses(0);
}

void ApplicationTest::SetUp() {
    application = std::make_unique<Application>(0);
    ASSERT_TRUE(application->initialised);
    ASSERT_TRUE(application->CreateWindows());
}

void ApplicationTest::TearDown() {
    application.reset();
    ProcessEvents();
}

int ApplicationTest::RunLoop(const std::function<void()>& script) {
    QTimer::singleShot(0, script);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { PostQuitMessage(99); });
    guard.start(10000);
    return RunMessageLoop(LoadProgramAccelerators());
}

}  // namespace bw::test

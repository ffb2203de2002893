#include "application_fixture.h"

#include <QTimer>

#include "platform/window/message_loop.h"
#include "shell/brindlewick_main.h"
#include "shell/main_window.h"
#include "shell/program_resources.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

void ApplicationTest::SetUpTestSuite() {
    LoadProgramTexts(0);
    // A second test suite in the same process finds the classes there already.
    (void)RegisterApplicationClasses(0);
}

void ApplicationTest::SetUp() {
    application = std::make_unique<Application>(0);
    ASSERT_TRUE(application->initialised);
    theApplication = application.get();
    ASSERT_TRUE(application->CreateWindows());
}

void ApplicationTest::TearDown() {
    application.reset();
    theApplication = nullptr;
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

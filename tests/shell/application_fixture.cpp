#include "application_fixture.h"

#include <QTimer>

#include "platform/window/message_loop.h"
#include "platform/window/window_services.h"
#include "shell/application.h"
#include "shell/brindlewick_main.h"
#include "shell/choose_folder.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "shell/recent_projects.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

void ApplicationTest::SetUpTestSuite() {
    LoadProgramTexts(0);
    // A second test suite in the same process finds the classes there already.
    (void)RegisterApplicationClasses(0);
}

void ApplicationTest::SetUp() {
    // Every test starts as a first run: no folder chosen before, no recent project.
    for (std::u16string_view key :
         {SITE_IMAGE_FOLDER_SETTING, MAP_FOLDER_SETTING, RECENT_PROJECTS_SETTING}) {
        WriteSetting(key, {});
    }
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

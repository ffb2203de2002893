#include "program_run.h"

#include <filesystem>
#include <system_error>

#include <QTimer>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_services.h"
#include "shell/application.h"
#include "shell/brindlewick_main.h"
#include "ui_support/ui_actions.h"

namespace bw::test {

bool RunProgram(const std::string& startDirectory,
                const std::function<void(Application&)>& scenario, int& messageBoxes) {
    const MessageBoxService previousBox = ReplaceMessageBox(
        [&messageBoxes](WindowHandle, std::u16string_view, std::u16string_view, std::uint32_t) {
            ++messageBoxes;
            return IDOK;
        });
    const bool ran = RunProgram(startDirectory, scenario);
    (void)ReplaceMessageBox(previousBox);
    return ran;
}

bool RunProgram(const std::string& startDirectory,
                const std::function<void(Application&)>& scenario) {
    static bool ranBefore = false;
    if (ranBefore) return false;
    ranBefore = true;

    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(startDirectory, error);
    if (error) return false;

    const int exitCode = RunBrindlewick(0, [&scenario](Application& application) {
        QTimer::singleShot(0, [&scenario, &application] {
            const WindowHandle mainWindow = application.mainWindow.frame.window;
            if (WaitFor([mainWindow] { return IsWindowVisible(mainWindow); })) {
                scenario(application);
            }
            // The scenario may have failed half-way; the program ends in every case.
            (void)PostMessage(mainWindow, WM_CLOSE, 0, 0);
        });
    });

    std::filesystem::current_path(previous, error);
    return exitCode == 0;
}

}  // namespace bw::test

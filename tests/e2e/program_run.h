#pragma once

#include <functional>
#include <string>

namespace bw {
class Application;
}

namespace bw::test {

// Runs the desktop program as its entry point does, started in startDirectory (where it
// writes LOG.txt), and plays scenario inside its message loop once the windows are up; then
// closes the main window, so the program ends and its Application (and LOG.txt) is closed
// before this returns. Message boxes are the desktop's own.
//
// The program registers its window classes once per process, so a process runs one program:
// a second call answers false without running anything (ctest runs every test on its own).
// True when the program ran and ended with exit code 0.
[[nodiscard]] bool RunProgram(const std::string& startDirectory,
                              const std::function<void(Application&)>& scenario);
// The same with every message box answered with OK and counted in messageBoxes.
[[nodiscard]] bool RunProgram(const std::string& startDirectory,
                              const std::function<void(Application&)>& scenario, int& messageBoxes);

}  // namespace bw::test

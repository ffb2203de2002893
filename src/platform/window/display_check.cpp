#include "platform/window/display_check.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <xcb/xcb.h>

namespace bw {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value after Qt's option -name (or --name) on the command line, "" when not given.
std::string OptionValue(int argc, char** argv, std::string_view name) {
    for (int index = 1; index + 1 < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument.starts_with("--")) argument.remove_prefix(1);
        if (argument == name) return argv[index + 1];
    }
    return "";
}

bool XDisplayOpens(const std::string& display) {
    int screen = 0;
    xcb_connection_t* connection =
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

bool WaylandSocketExists() {
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    std::string path = name;
    if (!name.starts_with('/')) {
        std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + name;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// One entry of a platform list, "name" or "name:options".
bool PlatformCanShow(std::string_view entry, const std::string& xDisplay) {
    std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") return XDisplayOpens(xDisplay);
    if (name.starts_with("wayland")) return WaylandSocketExists();
    return true;  // A platform of its own (offscreen, minimal, vnc, eglfs, ...): Qt judges it.
}

}  // namespace

bool DisplayAvailable(int argc, char** argv) {
    std::string platforms = OptionValue(argc, argv, "-platform");
    if (platforms.empty()) platforms = Environment("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        bool waylandSession =
            !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
        platforms = waylandSession ? "wayland;xcb" : "xcb";
    }
    std::string xDisplay = OptionValue(argc, argv, "-display");
    std::string_view rest = platforms;
    while (true) {
        std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        if (!entry.empty() && PlatformCanShow(entry, xDisplay)) return true;
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 1);
    }
}

const char* NoDisplayMessage() {
    return "brindlewick: this desktop program needs a graphical session and none could be "
           "opened (DISPLAY or WAYLAND_DISPLAY); brindlewick-cli runs without one\n";
}

}  // namespace bw

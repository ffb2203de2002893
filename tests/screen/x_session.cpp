#include "x_session.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <xcb/xcb.h>

#include "platform/services/clock.h"

namespace bw::test {
namespace {

constexpr std::uint32_t START_TIMEOUT_MS = 20'000;

// Runs program so that it gets SIGTERM when the test process ends, however it ends.
std::vector<std::string> DyingWithTheTest(std::vector<std::string> program) {
    program.insert(program.begin(), {"/usr/bin/setpriv", "--pdeathsig", "TERM"});
    return program;
}

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool HasProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->type != XCB_ATOM_NONE;
}

}  // namespace

XSession::~XSession() {
    windowManager.Stop(SIGTERM);
    server.Stop(SIGTERM);
}

bool XSession::Start(bool withWindowManager, std::string& error) {
    // -displayfd: the server picks a free display and writes its number once it listens.
    if (!server.Start(DyingWithTheTest({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp"}),
                      true, error)) {
        return false;
    }
    std::string number;
    if (!server.ReadLine(number, START_TIMEOUT_MS) || number.empty()) {
        error = "Xvfb did not say its display";
        return false;
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    if (!withWindowManager) return true;
    if (!windowManager.Start(DyingWithTheTest({"/usr/bin/openbox", "--sm-disable"}), false,
                             error)) {
        return false;
    }
    return WaitForWindowManager(error);
}

// A window manager that follows the desktop's conventions names its check window on the root
// window (_NET_SUPPORTING_WM_CHECK) once it manages the screen.
bool XSession::WaitForWindowManager(std::string& error) const {
    const Connection connection(xcb_connect(display.c_str(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        error = "cannot connect to " + display;
        return false;
    }
    xcb_connection_t* x = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    const std::uint64_t start = ClockMilliseconds();
    while (!HasProperty(x, root, check)) {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (elapsed >= START_TIMEOUT_MS) {
            error = "openbox did not take over " + display;
            return false;
        }
        // Wakes at the root's next property change (or the time limit).
        pollfd entry{xcb_get_file_descriptor(x), POLLIN, 0};
        (void)poll(&entry, 1, static_cast<int>(START_TIMEOUT_MS - elapsed));
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) std::free(event);
    }
    return true;
}

}  // namespace bw::test

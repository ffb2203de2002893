#include "x_windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

namespace bw::test {
namespace {

xcb_connection_t* ProgramConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

bool IsViewableOnServer(const QWidget* window) {
    xcb_connection_t* x = ProgramConnection();
    if (x == nullptr) return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    ReplyPointer<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, id), nullptr), &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void AskWindowManagerToClose(const QWidget* window) {
    xcb_connection_t* x = ProgramConnection();
    if (x == nullptr) return;
    constexpr char NAME[] = "_NET_CLOSE_WINDOW";
    ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof NAME - 1, NAME), nullptr),
        &std::free);
    if (!atom) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // the request comes from a pager or the like, as a user's
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

}  // namespace bw::test

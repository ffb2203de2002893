// Windows, classes, handles and messages of the window layer on real widgets.

#include "platform/window/window_api.h"

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include "message_recorder.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::Received;
using test::ReceivedBy;
using test::RecorderClass;

class WindowApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Received().clear();
        top = CreateWindowEx(0, RecorderClass(), u"Top", WS_CAPTION | WS_SYSMENU, 5, 5, 400, 300, 0,
                             0);
        ASSERT_NE(top, 0u);
    }
    void TearDown() override {
        DestroyWindow(top);
        test::ProcessEvents();
    }
    WindowHandle Child(WindowHandle parent, int x = 10, int y = 20) {
        return CreateWindowEx(0, RecorderClass(), u"", WS_CHILD | WS_VISIBLE, x, y, 100, 50, parent,
                              0);
    }
    WindowHandle top = 0;
};

TEST_F(WindowApiTest, ClassesRegisterOnceByNameWithoutRegardToCase) {
    EXPECT_FALSE(RegisterWindowClass({u"testrecorder", test::RecordingProc, 0, 0, 0, 0}));
    EXPECT_FALSE(RegisterWindowClass({u"BUTTON", test::RecordingProc, 0, 0, 0, 0}));
    EXPECT_FALSE(RegisterWindowClass({u"NoProcedure", nullptr, 0, 0, 0, 0}));
    EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", WS_CHILD, 0, 0, 1, 1, top, 0), 0u);
    WindowHandle button = CreateWindowEx(0, u"bUtToN", u"x", WS_CHILD, 0, 0, 10, 10, top, 0);
    EXPECT_NE(button, 0u);
}

TEST_F(WindowApiTest, HandlesAreNeverReusedAndDeadHandlesFailHarmlessly) {
    WindowHandle first = Child(top);
    ASSERT_TRUE(DestroyWindow(first));
    WindowHandle second = Child(top);
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_EQ(SendMessage(first, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(SetWindowText(first, u"gone"));
    EXPECT_FALSE(EnableWindow(first, true));
    Rect rect;
    EXPECT_FALSE(GetWindowRect(first, rect));
    EXPECT_EQ(CreateWindowEx(0, RecorderClass(), u"", WS_CHILD, 0, 0, 1, 1, first, 0), 0u);
}

TEST_F(WindowApiTest, EachWindowKeepsItsOwnObjectUntilItIsGone) {
    int first = 1;
    int second = 2;
    WindowHandle a = Child(top);
    WindowHandle b = Child(top);
    EXPECT_EQ(GetWindowObject(a), nullptr);
    ASSERT_TRUE(SetWindowObject(a, &first));
    ASSERT_TRUE(SetWindowObject(b, &second));
    EXPECT_EQ(WindowObject<int>(a), &first);
    EXPECT_EQ(WindowObject<int>(b), &second);
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_EQ(GetWindowObject(a), nullptr);
    EXPECT_FALSE(SetWindowObject(a, &first));
    ASSERT_TRUE(SetWindowObject(b, nullptr));
    EXPECT_EQ(GetWindowObject(b), nullptr);
}

TEST_F(WindowApiTest, DestroyReachesOwnedWindowsThenTheWindowThenItsChildren) {
    WindowHandle child = Child(top);
    WindowHandle grandChild = Child(child);
    WindowHandle owned =
        CreateWindowEx(0, RecorderClass(), u"Owned", WS_CAPTION, 0, 0, 200, 100, child, 0);
    ASSERT_NE(owned, 0u);
    EXPECT_EQ(GetParent(owned), top) << "owned by the parent's top-level window";
    Received().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<WindowHandle> destroyed;
    for (const auto& received : Received()) {
        if (received.message == WM_DESTROY) destroyed.push_back(received.window);
    }
    EXPECT_EQ(destroyed, (std::vector<WindowHandle>{owned, top, child, grandChild}));
    for (WindowHandle window : {top, child, grandChild, owned}) EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowApiTest, SendCallsAtOncePostWaitsForTheLoopAndDropsForDeadWindows) {
    WindowHandle child = Child(top);
    SendMessage(child, WM_USER + 1, 7, 9);
    ASSERT_EQ(ReceivedBy(child, WM_USER + 1).size(), 1u);
    EXPECT_EQ(ReceivedBy(child, WM_USER + 1)[0].wParam, 7u);

    EXPECT_TRUE(PostMessage(child, WM_USER + 2, 0, 0));
    EXPECT_TRUE(PostMessage(child, WM_USER + 3, 0, 0));
    EXPECT_TRUE(ReceivedBy(child, WM_USER + 2).empty());
    test::ProcessEvents();
    EXPECT_EQ(ReceivedBy(child, WM_USER + 2).size(), 1u);

    EXPECT_TRUE(PostMessage(child, WM_USER + 4, 0, 0));
    DestroyWindow(child);
    test::ProcessEvents();
    EXPECT_TRUE(ReceivedBy(child, WM_USER + 4).empty());
    EXPECT_FALSE(PostMessage(child, WM_USER + 5, 0, 0));
}

TEST_F(WindowApiTest, CloseRequestGoesThroughProcedureAndRefusedWhileDisabled) {
    ShowWindow(top, SW_SHOW);
    QWidget* frame = WidgetOf(top);
    ASSERT_NE(frame, nullptr);

    EnableWindow(top, false);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(IsWindow(top));
    EXPECT_TRUE(ReceivedBy(top, WM_CLOSE).empty());

    EnableWindow(top, true);
    frame->close();
    EXPECT_EQ(ReceivedBy(top, WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowApiTest, DisablingAnOwnerLeavesTheWindowsItOwnsUsable) {
    WindowHandle child = Child(top);
    WindowHandle button =
        CreateWindowEx(0, u"Button", u"In owner", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, child, 0);
    WindowHandle dialog = CreateWindowEx(0, RecorderClass(), u"Dialog", WS_CAPTION | WS_VISIBLE, 50,
                                         50, 200, 100, child, 0);
    WindowHandle dialogButton =
        CreateWindowEx(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, dialog, 0);
    ShowWindow(top, SW_SHOW);
    EnableWindow(top, false);
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_FALSE(WidgetOf(button)->isEnabled());
    EXPECT_TRUE(WidgetOf(dialogButton)->isEnabled());
    EXPECT_TRUE(IsWindowEnabled(child)) << "the flag is the window's own";
    EXPECT_TRUE(EnableWindow(top, true)) << "answers that it was disabled";
    EXPECT_TRUE(WidgetOf(button)->isEnabled());
}

TEST_F(WindowApiTest, PositionsAreClientPixelsAndTopLevelRectanglesIncludeTheFrame) {
    WindowHandle panel = CreateWindowEx(WS_EX_CLIENTEDGE, RecorderClass(), u"",
                                        WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, top, 0);
    WindowHandle label =
        CreateWindowEx(0, u"Static", u"Label", WS_CHILD | WS_VISIBLE, 10, 25, 80, 20, panel, 0);
    ShowWindow(top, SW_SHOW);
    Rect window;
    ASSERT_TRUE(GetWindowRect(top, window));
    EXPECT_EQ(window.left, 5);
    EXPECT_EQ(window.top, 5);
    EXPECT_EQ(window.right - window.left, 400);
    EXPECT_EQ(window.bottom - window.top, 300);
    Rect client;
    ASSERT_TRUE(GetClientRect(panel, client));
    EXPECT_EQ(client.right, 296) << "a client edge takes two pixels on each side";
    Rect labelRect;
    ASSERT_TRUE(GetWindowRect(label, labelRect));
    Point origin{0, 0};
    ASSERT_TRUE(ClientToScreen(panel, origin));
    EXPECT_EQ(labelRect.left - origin.x, 10);
    EXPECT_EQ(labelRect.top - origin.y, 25);
    EXPECT_EQ(labelRect.right - labelRect.left, 80);
}

TEST_F(WindowApiTest, TextsGoThroughTheProcedureAndASubclassSeesThem) {
    WindowHandle edit =
        CreateWindowEx(0, u"Edit", u"start", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, 0);
    EXPECT_EQ(GetWindowTextString(edit), u"start");
    static WindowProc original = nullptr;
    static int texts = 0;
    texts = 0;
    original = SetWindowProc(edit, [](WindowHandle w, MessageId m, WParam wp, LParam lp) {
        if (m == WM_SETTEXT) ++texts;
        return CallWindowProc(original, w, m, wp, lp);
    });
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(SetWindowText(edit, u"changed"));
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(GetWindowTextLength(edit), 7);
    char16_t small[4];
    EXPECT_EQ(GetWindowText(edit, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"cha");
}

// SetWindowText hands a control its text directly unless its procedure was replaced; both
// ways must leave the same text.
TEST_F(WindowApiTest, TextsReadTheSameWhetherTheControlIsSubclassedOrNot) {
    const std::u16string_view texts[] = {
        u"",
        u"7",
        u"99 %",
        u"12345 / 100000",
        std::u16string_view(u"cut\0here", 8),
        u"www.example.test/a/rather/long/address/of/a/page/in/the/site.html",
    };
    for (std::u16string_view className : {u"Static", u"Edit", u"Button"}) {
        SCOPED_TRACE(std::string(className.begin(), className.end()));
        const WindowHandle plain =
            CreateWindowEx(0, className, u"start", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, 0);
        const WindowHandle listened =
            CreateWindowEx(0, className, u"start", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, top, 0);
        static WindowProc original = nullptr;
        original = SetWindowProc(listened, [](WindowHandle w, MessageId m, WParam wp, LParam lp) {
            return CallWindowProc(original, w, m, wp, lp);
        });
        ASSERT_NE(original, nullptr);
        for (std::u16string_view text : texts) {
            EXPECT_TRUE(SetWindowText(plain, text));
            EXPECT_TRUE(SetWindowText(listened, text));
            EXPECT_EQ(GetWindowTextString(plain), GetWindowTextString(listened));
            EXPECT_EQ(GetWindowTextString(plain), text.substr(0, text.find(u'\0')));
        }
    }
}

// A label whose owner holds its text back: every read, paint, input, show or hide of it
// finds the text given last, and the refresher, which sets the text through the layer and so runs
// again meanwhile, finds nothing left to do then.
TEST_F(WindowApiTest, ARefresherHandsHeldValuesOverBeforeEveryReadOrPaint) {
    ShowWindow(top, SW_SHOW);
    const WindowHandle label =
        CreateWindowEx(0, u"Static", u"start", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, top, 0);
    test::ProcessEvents();
    auto* widget = qobject_cast<QLabel*>(WidgetOf(label));
    ASSERT_NE(widget, nullptr);
    std::u16string held;
    bool waiting = false;
    int refreshes = 0;
    ASSERT_TRUE(SetWindowRefresher(label, [&] {
        ++refreshes;
        if (std::exchange(waiting, false)) (void)SetWindowText(label, held);
    }));

    struct Case {
        const char* name;
        std::function<void()> action;
        bool paints;  // the widget itself shows the text afterwards
    };
    const Case cases[] = {
        {"GetWindowText", [&] { (void)GetWindowTextString(label); }, false},
        {"a message", [&] { (void)SendMessage(label, WM_GETTEXTLENGTH, 0, 0); }, false},
        {"UpdateWindow", [&] { (void)UpdateWindow(label); }, true},
        {"a grab of the parent", [&] { (void)WidgetOf(top)->grab(); }, true},
        {"the event loop's paint",
         [&] {
             (void)InvalidateWindow(top);
             test::ProcessEvents();
         },
         true},
        {"a click on it", [&] { test::Click(label); }, false},
        {"ShowWindow", [&] { (void)ShowWindow(label, SW_HIDE); }, false},
    };
    int number = 0;
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        held = u"text " + std::u16string(1, static_cast<char16_t>(u'0' + ++number));
        waiting = true;
        example.action();
        EXPECT_FALSE(waiting);
        if (example.paints) {
            EXPECT_EQ(widget->text().toStdU16String(), held);
        }
        EXPECT_EQ(GetWindowTextString(label), held);
    }

    held = u"held";
    waiting = true;
    EXPECT_TRUE(SetWindowText(label, u"set"));
    EXPECT_FALSE(waiting);
    EXPECT_EQ(GetWindowTextString(label), u"set") << "a text set through the layer comes last";

    ASSERT_TRUE(SetWindowRefresher(label, nullptr));
    refreshes = 0;
    (void)GetWindowTextString(label);
    (void)WidgetOf(top)->grab();
    EXPECT_EQ(refreshes, 0) << "a removed refresher is not called";
    EXPECT_FALSE(SetWindowRefresher(0, [] {}));
}

}  // namespace
}  // namespace bw

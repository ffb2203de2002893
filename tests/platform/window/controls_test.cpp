// The built-in controls: what they do with the style bits and messages the program uses,
// and what they report to their parent's procedure when the user works them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "message_recorder.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::CommandCodesFrom;
using test::Received;
using test::ReceivedBy;

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Received().clear();
        top =
            CreateWindowEx(0, test::RecorderClass(), u"Controls", WS_CAPTION, 0, 0, 800, 600, 0, 0);
        panel = CreateWindowEx(0, test::RecorderClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 780, 560,
                               top, 0);
        ShowWindow(top, SW_SHOW);
    }
    void TearDown() override {
        DestroyWindow(top);
        test::ProcessEvents();
    }
    WindowHandle Make(std::u16string_view className, std::uint32_t style,
                      std::u16string_view text = u"", int width = 200, int height = 24) {
        return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                              height, panel, 0);
    }
    WindowHandle top = 0;
    WindowHandle panel = 0;
};

TEST_F(ControlsTest, ButtonsReportClicksAndOnlyAutomaticKindsToggleThemselves) {
    struct Case {
        std::uint32_t style;
        bool togglesItself;
    };
    for (Case c : {Case{BS_CHECKBOX, false}, Case{BS_AUTOCHECKBOX, true},
                   Case{BS_RADIOBUTTON, false}, Case{BS_AUTORADIOBUTTON, true}}) {
        WindowHandle button = Make(u"BUTTON", c.style, u"Box");
        test::Click(button);
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED, c.togglesItself)
            << "style " << c.style;
        EXPECT_EQ(CommandCodesFrom(button), std::vector<std::uint16_t>{BN_CLICKED});
        SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LResult>(BST_CHECKED));
        EXPECT_EQ(CommandCodesFrom(button).size(), 1u) << "BM_SETCHECK reports nothing";
    }
}

TEST_F(ControlsTest, DisabledButtonReportsNothing) {
    WindowHandle button = Make(u"Button", BS_PUSHBUTTON, u"Go");
    EnableWindow(button, false);
    test::Click(button);
    EXPECT_TRUE(CommandCodesFrom(button).empty());
    EnableWindow(button, true);
    test::Click(button);
    EXPECT_EQ(CommandCodesFrom(button), std::vector<std::uint16_t>{BN_CLICKED});
}

TEST_F(ControlsTest, EditReportsUpdateThenChangeForTypedAndSetTexts) {
    WindowHandle edit = Make(u"Edit", ES_AUTOHSCROLL);
    test::TypeText(edit, u"ab");
    EXPECT_EQ(CommandCodesFrom(edit),
              (std::vector<std::uint16_t>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(GetWindowTextString(edit), u"ab");
    Received().clear();
    SetWindowText(edit, u"");
    EXPECT_EQ(CommandCodesFrom(edit), (std::vector<std::uint16_t>{EN_UPDATE, EN_CHANGE}));
}

TEST_F(ControlsTest, PasswordEditMasksItsText) {
    WindowHandle masked = Make(u"Edit", ES_AUTOHSCROLL | ES_PASSWORD, u"secret");
    WindowHandle shown = Make(u"Edit", ES_AUTOHSCROLL, u"secret");
    auto* maskedEdit = qobject_cast<QLineEdit*>(WidgetOf(masked));
    auto* shownEdit = qobject_cast<QLineEdit*>(WidgetOf(shown));
    ASSERT_NE(maskedEdit, nullptr);
    ASSERT_NE(shownEdit, nullptr);
    EXPECT_EQ(maskedEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(shownEdit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(GetWindowTextString(masked), u"secret");
}

TEST_F(ControlsTest, StaticCentresWithSsCenterAndShowsTextsAsPlainText) {
    WindowHandle centred = Make(u"Static", SS_CENTER, u"<b>0 / 0</b>");
    auto* label = qobject_cast<QLabel*>(WidgetOf(centred));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(GetWindowTextString(centred), u"<b>0 / 0</b>");
}

// Static edges are one sunken pixel and client edges two, in the classic colours, on every
// kind of window; what a frame holds stays inside its edge.
TEST_F(ControlsTest, EdgesAreSunkenLinesInTheClassicColoursOnEveryKindOfWindow) {
    constexpr QRgb SHADOW = 0xFFA0A0A0;
    constexpr QRgb HIGHLIGHT = 0xFFFFFFFF;
    constexpr QRgb DARK_SHADOW = 0xFF696969;
    constexpr QRgb LIGHT = 0xFFE3E3E3;
    struct Case {
        std::u16string_view className;
        std::uint32_t exStyle;
    };
    const std::u16string programClass = test::RecorderClass();
    for (Case c : {Case{u"Static", WS_EX_STATICEDGE}, Case{u"Static", WS_EX_CLIENTEDGE},
                   Case{u"Edit", WS_EX_STATICEDGE}, Case{u"SysTreeView32", WS_EX_STATICEDGE},
                   Case{u"msctls_progress32", WS_EX_CLIENTEDGE},
                   Case{u"msctls_trackbar32", WS_EX_STATICEDGE},
                   Case{u"RichEdit20W", WS_EX_STATICEDGE}, Case{programClass, WS_EX_CLIENTEDGE}}) {
        const std::string name =
            QString::fromUtf16(c.className.data(), c.className.size()).toStdString();
        WindowHandle window = CreateWindowEx(c.exStyle, c.className, u"", WS_CHILD | WS_VISIBLE, 10,
                                             10, 120, 60, panel, 0);
        QImage picture = WidgetOf(window)->grab().toImage();
        ASSERT_EQ(picture.size(), QSize(120, 60)) << name;
        EXPECT_EQ(picture.pixel(0, 0), SHADOW) << name;
        EXPECT_EQ(picture.pixel(118, 0), SHADOW) << name;
        EXPECT_EQ(picture.pixel(0, 58), SHADOW) << name;
        EXPECT_EQ(picture.pixel(119, 59), HIGHLIGHT) << name;
        EXPECT_EQ(picture.pixel(119, 0), HIGHLIGHT) << name;
        EXPECT_EQ(picture.pixel(0, 59), HIGHLIGHT) << name;
        const int edge = c.exStyle == WS_EX_CLIENTEDGE ? 2 : 1;
        if (edge == 2) {
            EXPECT_EQ(picture.pixel(1, 1), DARK_SHADOW) << name;
            EXPECT_EQ(picture.pixel(118, 58), LIGHT) << name;
        }
        if (auto* frame = qobject_cast<QFrame*>(WidgetOf(window)); frame != nullptr) {
            EXPECT_EQ(frame->contentsRect(), QRect(edge, edge, 120 - 2 * edge, 60 - 2 * edge))
                << name;
        }
        DestroyWindow(window);
    }
}

TEST_F(ControlsTest, ComboBoxListsItemsAndReportsOnlyTheUsersChoice) {
    WindowHandle combo = Make(u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, u"", 205, 100);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const char16_t* item : {u"Always", u"Hourly", u"Daily"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LParam>(item));
    }
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_TRUE(CommandCodesFrom(combo).empty());
    EXPECT_LT(WidgetOf(combo)->height(), 100) << "the closed box keeps its own height";

    auto* box = qobject_cast<QComboBox*>(WidgetOf(combo));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CommandCodesFrom(combo), std::vector<std::uint16_t>{CBN_SELCHANGE});
}

TEST_F(ControlsTest, ListBoxKeepsLinesAndReportsOnlyTheUsersSelection) {
    WindowHandle listBox = Make(u"LISTBOX", WS_VSCROLL, u"", 205, 100);
    for (const char16_t* line : {u"first", u"second", u"third"}) {
        SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LParam>(line));
    }
    EXPECT_EQ(SendMessage(listBox, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(listBox, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(listBox, LB_DELETESTRING, 2, 0), 2);
    EXPECT_EQ(SendMessage(listBox, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_TRUE(CommandCodesFrom(listBox).empty());

    auto* list = qobject_cast<QListWidget*>(WidgetOf(listBox));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("second"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(SendMessage(listBox, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CommandCodesFrom(listBox),
              (std::vector<std::uint16_t>{LBN_SELCHANGE, LBN_SELCHANGE}));
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(listBox, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CommandCodesFrom(listBox).size(), 2u);
}

TEST_F(ControlsTest, TrackBarReportsDragStepsAndTheReleaseButNotProgramMoves) {
    WindowHandle track = Make(u"msctls_trackbar32", 0, u"", 150, 35);
    SendMessage(track, TBM_SETRANGE, 1, MakeLParam(0, 100));
    SendMessage(track, TBM_SETPOS, 1, 20);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 20);
    EXPECT_TRUE(ReceivedBy(panel, WM_HSCROLL).empty());

    auto* slider = qobject_cast<QSlider*>(WidgetOf(track));
    slider->setSliderDown(true);
    slider->setSliderPosition(57);
    slider->setSliderDown(false);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> codes;
    for (const auto& received : ReceivedBy(panel, WM_HSCROLL)) {
        EXPECT_EQ(received.sender, track);
        codes.emplace_back(LowWord(received.wParam), HighWord(received.wParam));
    }
    EXPECT_EQ(codes, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{
                         {TB_THUMBTRACK, 57}, {TB_THUMBPOSITION, 57}, {TB_ENDTRACK, 57}}));

    Received().clear();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(ReceivedBy(panel, WM_HSCROLL).size(), 2u);
    EXPECT_EQ(LowWord(ReceivedBy(panel, WM_HSCROLL)[0].wParam), TB_LINEDOWN);
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 58);
}

TEST_F(ControlsTest, ProgressBarKeepsLargeRangesAndAnswersItsOldPosition) {
    WindowHandle bar = Make(u"msctls_progress32", 0, u"", 600, 30);
    SendMessage(bar, PBM_SETRANGE32, 0, static_cast<LParam>(4'000'000'000u));
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 3'000'000'000u, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 3'000'000'000);
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, 0, 0), 4'000'000'000);
}

TEST_F(ControlsTest, LinkReportsTheAnchorsAddressForClickAndEnter) {
    WindowHandle link = Make(
        u"SysLink", 0, u"See <a href=\"https://example.test/a?b=1&c=2\">the page</a>.", 300, 20);
    auto* label = qobject_cast<QLabel*>(WidgetOf(link));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("See <a href=\"#0\">the page</a>."));
    emit label->linkActivated(QStringLiteral("#0"));
    auto notes = ReceivedBy(panel, WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notifyCode, NM_CLICK);
    EXPECT_EQ(notes[0].sender, link);
    EXPECT_EQ(notes[0].url, u"https://example.test/a?b=1&c=2");

    label->setFocus();
    QTest::keyClick(label, Qt::Key_Tab);
    QTest::keyClick(label, Qt::Key_Return);
    notes = ReceivedBy(panel, WM_NOTIFY);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].notifyCode, NM_RETURN);
}

TEST_F(ControlsTest, LinkMarkupOutsideAnchorsIsShownAsText) {
    WindowHandle link = Make(u"SysLink", 0, u"<b>bold</b> <a href=\"x\"><i>y</i></a>", 300, 20);
    auto* label = qobject_cast<QLabel*>(WidgetOf(link));
    EXPECT_EQ(label->text(),
              QStringLiteral("&lt;b&gt;bold&lt;/b&gt; <a href=\"#0\">&lt;i&gt;y&lt;/i&gt;</a>"));
}

namespace readonly {
WindowProc original = nullptr;
LResult Refusing(WindowHandle w, MessageId m, WParam wp, LParam lp) {
    if (m == WM_CHAR || m == WM_CUT || m == WM_PASTE || m == WM_CLEAR) return 0;
    return CallWindowProc(original, w, m, wp, lp);
}
}  // namespace readonly

TEST_F(ControlsTest, RichEditAppendsCheaplyAndASubclassMakesItReadOnly) {
    WindowHandle view = Make(
        u"RichEdit20W", WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, u"", 740, 100);
    SendMessage(view, EM_EXLIMITTEXT, 0, 0x500000);
    SetWindowText(view, u"e1\r\ne2");
    SendMessage(view, EM_SETSEL, static_cast<WParam>(-1), -1);
    SendMessage(view, EM_REPLACESEL, 0, reinterpret_cast<LParam>(u"\r\ne3"));
    EXPECT_EQ(GetWindowTextString(view), u"e1\r\ne2\r\ne3");
    EXPECT_EQ(SendMessage(view, EM_GETLINECOUNT, 0, 0), 3);

    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(view));
    edit->setFocus();
    QTest::keyClick(edit, 'x');
    EXPECT_EQ(GetWindowTextString(view), u"e1\r\ne2\r\ne3x") << "an unsubclassed view edits";

    readonly::original = SetWindowProc(view, readonly::Refusing);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit->selectAll();
    QTest::keyClick(edit, 'y');
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GetWindowTextString(view), u"e1\r\ne2\r\ne3x");
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("e1\ne2\ne3x")) << "copy works";
}

TEST_F(ControlsTest, RichEditScrollsToEitherEndAndHonoursItsLimit) {
    WindowHandle view = Make(u"RichEdit20W", WS_VSCROLL | ES_MULTILINE, u"", 740, 100);
    std::u16string lines;
    for (int i = 0; i < 200; ++i) lines += u"line\r\n";
    SetWindowText(view, lines);
    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(view));
    SendMessage(view, EM_SCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(edit->verticalScrollBar()->value(), edit->verticalScrollBar()->maximum());
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
    SendMessage(view, EM_SCROLL, SB_TOP, 0);
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0);

    SendMessage(view, EM_EXLIMITTEXT, 0, 10);
    SetWindowText(view, u"0123456789abc");
    EXPECT_EQ(GetWindowTextString(view), u"0123456789");
    SendMessage(view, EM_SETSEL, static_cast<WParam>(-1), -1);
    SendMessage(view, EM_REPLACESEL, 0, reinterpret_cast<LParam>(u"more"));
    EXPECT_EQ(GetWindowTextLength(view), 10);
}

TEST_F(ControlsTest, StatusBarDocksAtTheBottomOfItsParent) {
    WindowHandle status = CreateStatusWindow(WS_CHILD | WS_VISIBLE, u"", top, 0);
    ASSERT_NE(status, 0u);
    Rect bar;
    Rect client;
    ASSERT_TRUE(GetWindowRect(status, bar));
    ASSERT_TRUE(GetClientRect(top, client));
    Point bottom{0, client.bottom};
    ASSERT_TRUE(ClientToScreen(top, bottom));
    EXPECT_EQ(bar.bottom, bottom.y);
    EXPECT_EQ(bar.right - bar.left, client.right);
}

}  // namespace
}  // namespace bw

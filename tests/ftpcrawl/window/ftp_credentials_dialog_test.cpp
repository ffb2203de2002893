// The FTP credentials dialog on real widgets, owned by a recording window.

#include "ftpcrawl/window/ftp_credentials_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "message_recorder.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::Received;
using test::ReceivedBy;

class FtpDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Received().clear();
        top = CreateWindowEx(0, test::RecorderClass(), u"Main", WS_CAPTION, 5, 5, 980, 700, 0, 0);
        owner = CreateWindowEx(WS_EX_CLIENTEDGE, test::RecorderClass(), u"", WS_CHILD | WS_VISIBLE,
                               0, 0, 973, 620, top, 0);
        ShowWindow(top, SW_SHOW);
        dialog.Layout(0, 0);
        ASSERT_TRUE(dialog.Open(owner));
    }
    void TearDown() override {
        DestroyWindow(top);
        test::ProcessEvents();
    }
    void Type(ControlDesc& field, std::u16string_view text) { test::TypeText(field.window, text); }
    bool OkEnabled() { return IsWindowEnabled(dialog.okButton.window); }

    WindowHandle top = 0;
    WindowHandle owner = 0;
    FtpCredentialsDialog dialog;
};

TEST_F(FtpDialogTest, OpensBesideItsOwnerWithEmptyFieldsAndTheOwnerDisabled) {
    Rect ownerRect;
    Rect rect;
    ASSERT_TRUE(GetWindowRect(owner, ownerRect));
    ASSERT_TRUE(GetWindowRect(dialog.dialogId, rect));
    EXPECT_EQ(rect.left, ownerRect.left + 50);
    EXPECT_EQ(rect.top, ownerRect.top + 50);
    EXPECT_EQ(GetWindowTextString(dialog.dialogId), u"Set FTP Autentification Data");
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(SendMessage(dialog.hidePasswordBox.window, BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_CHECKED));
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(dialog.passwordEdit.window))->echoMode(),
              QLineEdit::Password);
}

TEST_F(FtpDialogTest, ACharacterBeyondEitherLimitIsRefused) {
    std::u16string fifty(50, u'u');
    Type(dialog.userEdit, fifty + u"x");
    EXPECT_EQ(GetWindowTextString(dialog.userEdit.window), fifty);
    EXPECT_EQ(dialog.UserName(), fifty);
    std::u16string thirty(30, u'p');
    Type(dialog.passwordEdit, thirty + u"y");
    EXPECT_EQ(GetWindowTextString(dialog.passwordEdit.window), thirty);
    EXPECT_EQ(dialog.Password(), thirty);
    EXPECT_TRUE(OkEnabled());
}

TEST_F(FtpDialogTest, OkIsEnabledOnlyWhileBothFieldsHoldText) {
    Type(dialog.userEdit, u"anna");
    EXPECT_FALSE(OkEnabled());
    Type(dialog.passwordEdit, u"s");
    EXPECT_TRUE(OkEnabled());
    QTest::keyClick(WidgetOf(dialog.passwordEdit.window), Qt::Key_Backspace);
    EXPECT_FALSE(OkEnabled());
    Type(dialog.passwordEdit, u"t");
    EXPECT_TRUE(OkEnabled());
    SetWindowText(dialog.userEdit.window, u"");
    EXPECT_FALSE(OkEnabled());
}

TEST_F(FtpDialogTest, HidePasswordTwiceShowsAndMasksAgainKeepingTheText) {
    Type(dialog.passwordEdit, u"secret");
    for (auto [checked, mode] : {std::pair{BST_UNCHECKED, QLineEdit::Normal},
                                 std::pair{BST_CHECKED, QLineEdit::Password}}) {
        test::Click(dialog.hidePasswordBox.window);
        EXPECT_EQ(SendMessage(dialog.hidePasswordBox.window, BM_GETCHECK, 0, 0),
                  static_cast<LResult>(checked));
        auto* field = qobject_cast<QLineEdit*>(WidgetOf(dialog.passwordEdit.window));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), mode);
        EXPECT_EQ(GetWindowTextString(dialog.passwordEdit.window), u"secret");
    }
    Type(dialog.userEdit, u"anna");
    EXPECT_TRUE(OkEnabled()) << "the rebuilt field still counts";
}

TEST_F(FtpDialogTest, OkSendsTheConfirmationWithTheDialogsHandleAndKeepsTheTexts) {
    WindowHandle id = dialog.dialogId;
    Type(dialog.userEdit, u"anna");
    Type(dialog.passwordEdit, u"secret");
    test::Click(dialog.okButton.window);
    EXPECT_FALSE(IsWindow(id));
    EXPECT_TRUE(IsWindowEnabled(owner));
    auto confirmations = ReceivedBy(owner, WM_EX_DIALOG_CONFIRMED);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].wParam, 1u);
    EXPECT_EQ(LParamToHandle(confirmations[0].lParam), id);
    EXPECT_EQ(dialog.UserName(), u"anna");
    EXPECT_EQ(dialog.Password(), u"secret");

    ASSERT_TRUE(dialog.Open(owner));
    EXPECT_EQ(GetWindowTextString(dialog.userEdit.window), u"");
    EXPECT_EQ(dialog.Password(), u"") << "a new opening empties the accepted texts";
    EXPECT_FALSE(OkEnabled());
}

TEST_F(FtpDialogTest, CancelAndAWindowManagerCloseSendNothingAndReEnableTheOwner) {
    Type(dialog.userEdit, u"anna");
    test::Click(dialog.cancelButton.window);
    EXPECT_FALSE(IsWindow(dialog.dialogId));
    EXPECT_TRUE(IsWindowEnabled(owner));

    ASSERT_TRUE(dialog.Open(owner));
    EXPECT_FALSE(IsWindowEnabled(owner));
    WidgetOf(dialog.dialogId)->close();
    EXPECT_FALSE(IsWindow(dialog.dialogId));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(ReceivedBy(owner, WM_EX_DIALOG_CONFIRMED).empty());
}

}  // namespace
}  // namespace bw

// The faces the windows' text is drawn with, as the fonts that scripts/run installs resolve
// them: proportional for the controls and for what takes the application's default font
// (the menu bar, message boxes). With fonts-liberation alone, fontconfig has no face for
// its generic families and answers Liberation Mono for sans-serif; fonts-dejavu-core gives
// it DejaVu Sans.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include "platform/window/font_store.h"
#include "platform/window/fonts.h"

namespace bw {
namespace {

TEST(Fonts, TheControlFontIsLiberationSansForArial) {
    FontHandle handle = CreateFontIndirect(LogFont{16, 0, 400, u"Arial"});
    ASSERT_NE(handle, 0u);
    std::optional<QFont> font = FontOf(handle);
    ASSERT_TRUE(font.has_value());
    QFontInfo info(*font);
    EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
    EXPECT_FALSE(info.fixedPitch());
    EXPECT_TRUE(DeleteFont(handle));
}

TEST(Fonts, TheApplicationsDefaultFontsAreProportional) {
    for (const char* className : {"QWidget", "QMenuBar", "QMenu", "QMessageBox"}) {
        QFontInfo info(QApplication::font(className));
        EXPECT_FALSE(info.fixedPitch()) << className << ": " << info.family().toStdString();
    }
}

}  // namespace
}  // namespace bw

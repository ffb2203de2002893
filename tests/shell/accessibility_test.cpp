// The program as assistive technology reads it through Qt's accessibility interface: every
// control named after its label with its proper role, the progress bars' values, and text
// given to the address field the way a screen reader or an automation tool gives it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QWidget>

#include "application_fixture.h"
#include "platform/window/window_api.h"
#include "platform/window/window_widgets.h"
#include "reporting/window/progress_layout.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

QAccessibleInterface* AccessibleOf(WindowHandle window) {
    QWidget* widget = WidgetOf(window);
    return widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
}

// What assistive technology reads as the control's label: its name or, for a combo box on
// Linux (whose name is its current entry), the label that labels it.
std::string LabelOf(QAccessibleInterface* iface) {
    if (iface->role() == QAccessible::ComboBox) {
        const auto labels = iface->relations(QAccessible::Label);
        if (labels.isEmpty()) return {};
        return labels.front()
            .first->text(QAccessible::Name)
            .section(QLatin1Char(':'), 0, 0)
            .trimmed()
            .toStdString();
    }
    return iface->text(QAccessible::Name).toStdString();
}

// The roles of controls a user works with or reads a figure from.
bool IsControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::PushButton:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::ComboBox:
        case QAccessible::Slider:
        case QAccessible::ProgressBar:
        case QAccessible::Tree:
        case QAccessible::StaticText:
            return true;
        default:
            return false;
    }
}

// Every control below iface that has no name, by role.
void CollectUnnamed(QAccessibleInterface* iface, std::vector<std::string>& unnamed) {
    for (int index = 0; index < iface->childCount(); ++index) {
        QAccessibleInterface* child = iface->child(index);
        if (child == nullptr) continue;
        if (IsControlRole(child->role()) && LabelOf(child).empty()) {
            unnamed.push_back("role " + std::to_string(child->role()) + " in " +
                              iface->text(QAccessible::Name).toStdString());
        }
        if (child->role() != QAccessible::Tree) CollectUnnamed(child, unnamed);
    }
}

using AccessibilityTest = test::ApplicationTest;

TEST_F(AccessibilityTest, EveryControlHasItsLabelsNameAndItsRoleAndTheBarsTheirValues) {
    Application& app = *application;
    const SourcePanelWindow& panel = app.sourcePanel;
    const SiteMapPanel& map = app.siteMapPanel;
    CrawlProgress& progress = app.Environment().progress;
    ASSERT_TRUE(progress.Show());
    progress.SetSiteTotal(57);
    progress.SetSitePosition(3);
    progress.SetPageRange(200);
    progress.SetPagePosition(50);
    const ProgressDialog& dialog = app.progressDialog;

    struct Case {
        WindowHandle window;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {panel.httpRadio.window, QAccessible::RadioButton, "HTTP"},
        {panel.ftpRadio.window, QAccessible::RadioButton, "FTP"},
        {panel.localRadio.window, QAccessible::RadioButton, "LOCAL"},
        {panel.addressEdit.window, QAccessible::EditableText, "HTTP URL"},
        {panel.parseButton.window, QAccessible::PushButton, "Parse Web Site"},
        {panel.generateButton.window, QAccessible::PushButton, "Generate Site Map"},
        {panel.pageCounterLabel.window, QAccessible::StaticText, "Pages processed / found"},
        {map.control(SiteMapPanel::TREE), QAccessible::Tree, "Web Site Map"},
        {map.control(SiteMapPanel::ADDRESS_FIELD), QAccessible::StaticText, "URL"},
        {map.control(SiteMapPanel::TYPE_FIELD), QAccessible::StaticText, "Item Type"},
        {map.control(SiteMapPanel::DATE_FIELD), QAccessible::StaticText, "Last Modification"},
        {map.control(SiteMapPanel::DATES_IN_MAP_BOX), QAccessible::CheckBox, "Dates in Map"},
        {map.control(SiteMapPanel::FREQUENCY_COMBO), QAccessible::ComboBox, "Change Frequency"},
        {map.control(SiteMapPanel::PRIORITY_TRACK_BAR), QAccessible::Slider, "Priority"},
        {app.logPanel.ViewWindow(), QAccessible::EditableText, "Processing Log"},
        {dialog.Control(ControlIndexOf(ProgressBar::SITE)), QAccessible::ProgressBar, "Site"},
        {dialog.Control(ControlIndexOf(ProgressBar::PAGE)), QAccessible::ProgressBar, "Page"},
        {dialog.CellWindow(ProgressCell::ELAPSED_TIME), QAccessible::StaticText, "Elapsed Time"},
        {dialog.CellWindow(ProgressCell::INNER_SITE_REPEATED), QAccessible::StaticText,
         "Inner Links, Site Repeated"},
        {dialog.StopButton(), QAccessible::PushButton, "Stop"},
        {dialog.OkButton(), QAccessible::PushButton, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = AccessibleOf(c.window);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(LabelOf(iface), c.name);
    }

    // The bars tell their values as they show them.
    QAccessibleValueInterface* site =
        AccessibleOf(dialog.Control(ControlIndexOf(ProgressBar::SITE)))->valueInterface();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->currentValue().toInt(), 3);
    EXPECT_EQ(site->maximumValue().toInt(), 57);
    QAccessibleInterface* page = AccessibleOf(dialog.Control(ControlIndexOf(ProgressBar::PAGE)));
    EXPECT_EQ(page->valueInterface()->currentValue().toInt(), 50);
    EXPECT_EQ(page->text(QAccessible::Value).toStdString(), "25 %");

    // No control of the main window or the dialog goes without a name, in any source's mode.
    for (SourceKind kind : {SourceKind::LOCAL, SourceKind::FTP, SourceKind::HTTP}) {
        ASSERT_TRUE(app.sourcePanel.SwitchSource(kind) || kind == SourceKind::HTTP);
        std::vector<std::string> unnamed;
        CollectUnnamed(AccessibleOf(app.mainWindow.frame.window), unnamed);
        CollectUnnamed(AccessibleOf(dialog.DialogWindow()), unnamed);
        EXPECT_TRUE(unnamed.empty()) << unnamed.front();
    }
    EXPECT_EQ(AccessibleOf(panel.addressEdit.window)->text(QAccessible::Name).toStdString(),
              "HTTP URL");
}

// A screen reader or an automation tool sets the text itself, without typing: Parse follows it
// as it follows typing.
TEST_F(AccessibilityTest, TextSetThroughTheAccessibilityInterfaceEnablesParse) {
    const WindowHandle parse = application->sourcePanel.parseButton.window;
    QAccessibleInterface* address = AccessibleOf(application->sourcePanel.addressEdit.window);
    ASSERT_NE(address, nullptr);
    ASSERT_FALSE(IsWindowEnabled(parse));
    address->setText(QAccessible::Value, QStringLiteral("www.example.test"));
    EXPECT_TRUE(IsWindowEnabled(parse));
    address->setText(QAccessible::Value, QStringLiteral("nodots"));
    EXPECT_FALSE(IsWindowEnabled(parse));
}

}  // namespace
}  // namespace bw

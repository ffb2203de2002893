#include "shell/panel_placeholders.h"

namespace bw {

bool SiteMapPanel::Layout(InstanceHandle, FontHandle, const char16_t*) { return true; }
bool SiteMapPanel::Create(WindowHandle) { return true; }
void SiteMapPanel::ResetDisplay() {}
bool SiteMapPanel::Rebuild() { return tree.count() > 0; }
void SiteMapPanel::RepaintTree() {}
void SiteMapPanel::EnableEditing() {}
void SiteMapPanel::SelectSiteNode() {}

}  // namespace bw

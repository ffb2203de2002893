#pragma once
// A stand-in for the site-map panel until its windows are built: it
// offers exactly the operations that start-up, window creation and the crawl end call, and
// shows nothing. Replace a class here by the real one; its callers need not change.

#include "httpcrawl/crawl_display.h"
#include "platform/window/window_types.h"
#include "sitetree/site_tree.h"

namespace bw {

class SiteMapPanel final : public SiteMapDisplay {
  public:
    SiteTree tree;
    bool addLastModification = false;

    [[nodiscard]] bool Layout(InstanceHandle instance, FontHandle font, const char16_t* title);
    [[nodiscard]] bool Create(WindowHandle parent);
    void ResetDisplay() override;
    [[nodiscard]] bool Rebuild() override;
    void RepaintTree() override;
    // The crawl end: the tree and its editing controls become usable.
    void EnableEditing();
    // The crawl end: selects the SITE node when the tree has one.
    void SelectSiteNode();
};

}  // namespace bw

#pragma once

namespace bw {

// The site-map panel and its tree view as the crawl drivers see them.
class SiteMapDisplay {
  public:
    virtual ~SiteMapDisplay() = default;

    // Empties the panel's fields and locks the tree against edits while a crawl runs.
    virtual void ResetDisplay() = 0;
    // Rebuilds the tree view from the whole tree (after unmirrored additions and Sort).
    // False when the view's node count does not match the tree (the user has been told).
    [[nodiscard]] virtual bool Rebuild() = 0;
    // Repaints the tree view at once.
    virtual void RepaintTree() = 0;
};

}  // namespace bw

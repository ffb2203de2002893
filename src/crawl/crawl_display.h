#pragma once

#include <cstdint>
#include <string>

namespace bw {

// The source panel as the crawl drivers see it: the texts the user entered and the page
// counter. The desktop program implements it with the panel's windows; other front ends
// and tests with their own objects. Called on the crawl's thread only.
class SourcePanel {
  public:
    virtual ~SourcePanel() = default;

    // The address edit as typed: the HTTP address, or the FTP server in FTP mode.
    [[nodiscard]] virtual std::u16string AddressText() const = 0;
    // "Site Domain:" as typed (local and FTP crawls).
    [[nodiscard]] virtual std::u16string DomainText() const = 0;
    // "LOCAL PATH:" as typed or chosen (local crawl).
    [[nodiscard]] virtual std::u16string LocalPathText() const = 0;
    // Shows "processed / total" in the page counter.
    virtual void ShowPageCounter(std::uint32_t processed, std::uint32_t total) = 0;
    // Repaints the panel at once (the crawl keeps the event loop waiting).
    virtual void Repaint() = 0;
};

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

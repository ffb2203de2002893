#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/link_scan.h"
#include "content/link_targets.h"
#include "content/session_directory_probe.h"
#include "platform/internet/internet_session.h"
#include "reporting/progress_figures.h"
#include "reporting/recording_progress_view.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// A site being crawled, as link extraction sees it: a real tree holding the page being read,
// the real progress figures with a recording view, the scan state, and a directory probe over
// an Internet session that starts closed (so probes fail until a test opens it).
struct LinkTestSite {
    explicit LinkTestSite(std::u16string_view host = u"www.example.test",
                          std::u16string_view pagePath = u"/dir/page.html") {
        figures.AttachView(&view);
        EXPECT_TRUE(figures.Show());
        EXPECT_TRUE(tree.CreateSite(host, false));
        pageAddress = u"http://" + std::u16string(host) + std::u16string(pagePath);
        page = File(pageAddress, AddressOrigin::FROM_SERVER);
    }

    // Files address and answers the page's index (0 when it made no page).
    std::uint32_t File(std::u16string_view address, AddressOrigin origin) {
        const FilingResult filing = tree.AddAddress(address, origin);
        EXPECT_TRUE(filing.filed());
        return filing.page;
    }

    LinkTargets Targets() { return {tree, figures, scan, &probe}; }

    // The addresses of every page in the tree except the page being read, in tree order.
    std::vector<std::u16string> OtherPages() const {
        std::vector<std::u16string> pages;
        for (std::uint32_t i = 1; i <= tree.count(); ++i) {
            if (i == page || tree.page(i).kind() != ItemKind::PAGE) continue;
            std::u16string url;
            EXPECT_TRUE(tree.BuildUrl(i, url));
            pages.push_back(url);
        }
        std::sort(pages.begin(), pages.end());
        return pages;
    }

    const PageInfo& Info() const { return tree.page(page); }

    RecordingProgressView view;
    ProgressFigures figures;
    SiteTree tree;
    LinkScan scan;
    InternetSession session;
    SessionDirectoryProbe probe{session};
    std::u16string pageAddress;
    std::uint32_t page = 0;
};

// UTF-16 text as UTF-8-ish bytes for failure messages (ASCII is enough there).
inline std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace bw::test

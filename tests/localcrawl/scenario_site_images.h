#pragma once

#include "site_image.h"

namespace bw::test {

// The site images that both programs' end-to-end tests crawl; their expected files are in
// tests/e2e/expected/<scenario>/.

// local_basic: pages in folders, a page without a character-set declaration, an empty page,
// files that are not pages, and a link to a page that is missing. The pages are dated 40 days
// apart from 2024-03-15 10:00 UTC back.
void BuildBasicSiteImage(const SiteImage& site);

// local_page_rules: the files of tests/fixtures/page_rules, each dated 2024-05-01 12:00 UTC.
void CopyPageRulesSiteImage(const SiteImage& site);

}  // namespace bw::test

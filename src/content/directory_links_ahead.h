#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

class DirectoryProbe;
class SiteTree;

// Reads the decoded text of a page as ExtractLinks reads it (LinkTagReader, base elements,
// the site's host, a robots nofollow) and asks probe ahead (DirectoryProbe::Expect) about every
// directory and extension-less link to the site it holds, before the page's turn comes; files and
// counts nothing. pageAddress: the absolute address the text was read from. Answers how many
// questions the probe started.
std::size_t AskAboutDirectoryLinks(const SiteTree& tree, DirectoryProbe& probe,
                                   std::u16string_view pageAddress, std::u16string_view text);

}  // namespace bw

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/file_extension.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/format_system_error.h"

namespace bw {
namespace {

struct ExtensionCase {
    std::u16string name;
    bool hasExtension;
    std::u16string extension;
    bool isPage;
};

TEST(FileExtensionTest, ExtensionIsTheTextAfterTheLastDot) {
    const std::vector<ExtensionCase> cases = {
        {u"index.html", true, u"html", true},     {u"INDEX.HTM", true, u"HTM", true},
        {u"index.HTML", true, u"HTML", true},     {u"shop.php", true, u"php", true},
        {u"archive.tar.htm", true, u"htm", true}, {u"page.shtml", true, u"shtml", false},
        {u"page.asp", true, u"asp", false},       {u"page.html5", true, u"html5", false},
        {u"README", false, u"unchanged", false},  {u"ends.", true, u"", false},
        {u".htaccess", true, u"htaccess", false}, {u".html", true, u"html", true},
        {u"", false, u"unchanged", false},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        std::u16string extension = u"unchanged";
        EXPECT_EQ(FileExtension(c.name, extension), c.hasExtension);
        EXPECT_EQ(extension, c.extension);
        EXPECT_EQ(IsPageFileName(c.name), c.isPage);
    }
}

TEST(FileExtensionTest, IndexFilesAreIndexDotAPageExtension) {
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"index.html", true},   {u"INDEX.HTM", true},     {u"Index.php", true},
        {u"index.shtml", false}, {u"index.x.html", false}, {u"myindex.html", false},
        {u"index", false},       {u"index.", false},       {u"index.html.bak", false},
    };
    for (const auto& [name, isIndex] : cases) {
        EXPECT_EQ(IsIndexFileName(name), isIndex) << std::string(name.begin(), name.end());
    }
}

TEST(FormatSystemErrorTest, CodeInAtLeastEightLowerCaseHexDigitsThenTheMessage) {
    const std::vector<std::pair<int, std::u16string>> cases = {
        {ENOENT, u"00000002 No such file or directory"},
        {EIO, u"00000005 Input/output error"},
        {ENOTDIR, u"00000014 Not a directory"},
        {12014, u"00002eee Unknown error 12014"},
        {0x7fffffff, u"7fffffff Unknown error 2147483647"},
    };
    for (const auto& [code, text] : cases) {
        std::u16string destination = u"old text";
        FormatSystemError(code, destination);
        EXPECT_EQ(destination, text);
    }
}

TEST(JoinLocalPathTest, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(JoinLocalPath(u"/srv/site", u"a.html"), u"/srv/site/a.html");
    EXPECT_EQ(JoinLocalPath(u"/srv/site/", u"a.html"), u"/srv/site/a.html");
    EXPECT_EQ(JoinLocalPath(u"/", u"a.html"), u"/a.html");
    EXPECT_EQ(JoinLocalPath(std::string("/srv"), std::string("x")), "/srv/x");
}

}  // namespace
}  // namespace bw

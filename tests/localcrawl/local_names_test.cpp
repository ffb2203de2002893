#include "localcrawl/local_names.h"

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

TEST(FormatSystemErrorTest, TheSystemsMessageReplacesTheText) {
    const std::vector<std::pair<int, std::u16string>> cases = {
        {ENOENT, u"No such file or directory"},
        {EIO, u"Input/output error"},
        {ENOTDIR, u"Not a directory"},
        {12014, u"Unknown error 12014"},
    };
    for (const auto& [code, text] : cases) {
        std::u16string destination = u"old text";
        FormatSystemError(code, destination);
        EXPECT_EQ(destination, text);
    }
}

struct NameCase {
    const char* label;
    std::string bytes;        // the name in the file system
    std::u16string treeName;  // the name the tree holds for it
};

// Every file name has a tree name of its own, and the tree name reads back to its bytes.
TEST(LocalNamesTest, TreeNamesEscapeWhatIsNoPlainCharacterAndReadBack) {
    const std::vector<NameCase> cases = {
        {"plain", "index.html", u"index.html"},
        {"UTF-8 stays", "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80.html",
         u"caf\u00E9 \u20AC\U0001F600.html"},
        {"percent sign", "%41.html", u"%2541.html"},
        {"not UTF-8", "caf\xE9.html", u"caf%E9.html"},
        {"cut sequence", "a\xE2\x82.html", u"a%E2%82.html"},
        {"encoded surrogate", "\xED\xA0\x80.html", u"%ED%A0%80.html"},
        {"controls", "t\tl\nd\x7F.html", u"t%09l%0Ad%7F.html"},
        {"a relative path", "docs/caf\xE9/a.html", u"docs/caf%E9/a.html"},
        {"255 bytes", std::string(250, 'n') + ".html", std::u16string(250, u'n') + u".html"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::u16string treeName = u">";
        AppendTreeName(c.bytes, treeName);
        EXPECT_EQ(treeName, u">" + c.treeName);
        // A path of several names has no file name of its own.
        const bool oneName = c.bytes.find('/') == std::string::npos;
        std::string bytes = ">";
        EXPECT_EQ(AppendFileName(c.treeName, bytes), oneName);
        if (oneName) {
            EXPECT_EQ(bytes, ">" + c.bytes);
        }
    }
}

// Names that links file: their escapes read as bytes, a lone '%' as itself, and names whose
// bytes no file can have are refused.
TEST(LocalNamesTest, FileNamesOfLinkedNames) {
    const std::vector<std::pair<std::u16string, std::string>> read = {
        {u"100%.html", "100%.html"}, {u"a%4.html", "a%4.html"}, {u"caf%e9.html", "caf\xE9.html"},
        {u"%25.html", "%.html"},     {u"\u00E9%", "\xC3\xA9%"},
    };
    for (const auto& [name, expected] : read) {
        std::string bytes;
        EXPECT_TRUE(AppendFileName(name, bytes));
        EXPECT_EQ(bytes, expected);
    }
    for (const char16_t* name : {u"a%2Fb.html", u"a%2fb.html", u"nul%00.html"}) {
        std::string bytes;
        EXPECT_FALSE(AppendFileName(name, bytes));
    }
    std::string bytes;
    EXPECT_FALSE(AppendFileName(std::u16string(u"raw\0nul.html", 12), bytes));
}

TEST(JoinLocalPathTest, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(JoinLocalPath(u"/srv/site", u"a.html"), u"/srv/site/a.html");
    EXPECT_EQ(JoinLocalPath(u"/srv/site/", u"a.html"), u"/srv/site/a.html");
    EXPECT_EQ(JoinLocalPath(u"/", u"a.html"), u"/a.html");
    EXPECT_EQ(JoinLocalPath(std::string("/srv"), std::string("x")), "/srv/x");
}

}  // namespace
}  // namespace bw

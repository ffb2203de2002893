#include "platform/internet/ftp_url.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(FtpServerUrlTest, TakesAHostWithAnOptionalPortAndNothingElse) {
    struct Case {
        std::u16string field;
        const char* url;  // null: refused
    };
    const Case cases[] = {
        {u"ftp.example.com", "ftp://ftp.example.com"},
        {u"ftp.example.com:2121", "ftp://ftp.example.com:2121"},
        {u"192.0.2.7", "ftp://192.0.2.7"},
        {u"[2001:db8::7]:21", "ftp://[2001:db8::7]:21"},
        {u"user:password@ftp.example.com", nullptr},
        {u"user@ftp.example.com", nullptr},
        {u"ftp://ftp.example.com", nullptr},
        {u"ftp.example.com/pub", nullptr},
        {u"ftp.example.com?x", nullptr},
        {u"ftp.example.com#x", nullptr},
        {u"ftp.example.com\\pub", nullptr},
        {u"ftp example.com", nullptr},
        {u"ftp.example.com\r\nUSER x", nullptr},
        {u"ftp.ex%61mple.com", nullptr},
        {u"ftp.example.com:port", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.begin(), c.field.end()));
        std::string url = "unchanged";
        EXPECT_EQ(FtpServerUrl(c.field, url), c.url != nullptr);
        EXPECT_EQ(url, c.url != nullptr ? c.url : "unchanged");
    }
}

TEST(AppendFtpPathTest, NamesFromTheRootPercentEncodedByteByByte) {
    struct Case {
        std::vector<std::string> names;
        bool directory;
        const char* path;
    };
    const Case cases[] = {
        {{}, true, "/%2F/"},
        {{"docs"}, true, "/%2Fdocs/"},
        {{"docs", "api"}, true, "/%2Fdocs/api/"},
        {{"index.html"}, false, "/%2Findex.html"},
        {{"docs", "a b.html"}, false, "/%2Fdocs/a%20b.html"},
        {{"100%;x?#=&+.htm"}, false, "/%2F100%25%3Bx%3F%23%3D%26%2B.htm"},
        {{"caf\xC3\xA9", "~a_b-c.d"}, true, "/%2Fcaf%C3%A9/~a_b-c.d/"},
        {{"\xFF\x80"}, false, "/%2F%FF%80"},
        {{"..."}, false, "/%2F..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string url = "ftp://h";
        EXPECT_TRUE(AppendFtpPath(c.names, c.directory, url));
        EXPECT_EQ(url, std::string("ftp://h") + c.path);
    }
}

TEST(AppendFtpPathTest, RefusesNamesThatCannotNameOneEntry) {
    const std::vector<std::vector<std::string>> refused = {
        {""},
        {"."},
        {".."},
        {"docs", ".."},
        {"a/b"},
        {"a\r\nDELE x"},
        {std::string("a\0b", 3)},
        {"a\x7f"},
        {"docs", ""},
    };
    for (const std::vector<std::string>& names : refused) {
        SCOPED_TRACE(names.back());
        std::string url = "ftp://h";
        EXPECT_FALSE(AppendFtpPath(names, false, url));
        EXPECT_EQ(url, "ftp://h");
    }
}

}  // namespace
}  // namespace bw

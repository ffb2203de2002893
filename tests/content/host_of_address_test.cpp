#include "content/host_of_address.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(HostOfAddressTest, Table) {
    struct Case {
        std::u16string address;
        bool found;
        std::u16string host;
    };
    const Case cases[] = {
        {u"http://www.example.test/a/b.html", true, u"www.example.test"},
        {u"www.example.test", true, u"www.example.test"},
        {u"www.example.test/docs/", true, u"www.example.test"},
        {u"http://a.b/x", false, u""},  // three characters
        {u"abcd", true, u"abcd"},
        {u"//cdn.example.test/x", true, u"cdn.example.test"},
        {u"https://www.example.test:8080/", true, u"www.example.test:8080"},
        {u"ftp://user@www.example.test", true, u"user@www.example.test"},
        {u"x//y//www.example.test/z", true, u"www.example.test"},  // the last "//" counts
        {u"http:///a.html", false, u""},
        {u"", false, u""},
        {u"/a.html", false, u""},
    };
    for (const Case& c : cases) {
        std::u16string host = u"untouched";
        EXPECT_EQ(HostOfAddress(c.address, host), c.found)
            << std::string(c.address.begin(), c.address.end());
        EXPECT_EQ(host, c.found ? c.host : u"untouched");
    }
}

TEST(HostOfAddressTest, LongHostIsCutAtTheLimit) {
    const std::u16string longHost(MAX_HOST_LENGTH + 50, u'h');
    std::u16string host;
    ASSERT_TRUE(HostOfAddress(u"http://" + longHost + u"/a.html", host));
    EXPECT_EQ(host, longHost.substr(0, MAX_HOST_LENGTH));
}

}  // namespace
}  // namespace bw

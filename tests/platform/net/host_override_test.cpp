#include "platform/net/host_override.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(HostOverrideTest, MapsANameToLoopbackWhileInScope) {
    std::string address = "untouched";
    std::uint16_t port = 1;
    {
        const ScopedHostOverride seam("Www.Example.Test", 54321);
        ASSERT_TRUE(LookupHostOverride("www.example.TEST", 80, address, port));
        EXPECT_EQ(address, "127.0.0.1");
        EXPECT_EQ(port, 54321);
        SetHostOverride("www.example.test", 54322);
        ASSERT_TRUE(LookupHostOverride("www.example.test", 8080, address, port));
        EXPECT_EQ(port, 54322);
        EXPECT_FALSE(LookupHostOverride("example.test", 80, address, port));
        {
            // One port of the name mapped on its own wins over the mapping of every port.
            const ScopedHostOverride secure("www.example.test", 443, 54323);
            ASSERT_TRUE(LookupHostOverride("www.example.test", 443, address, port));
            EXPECT_EQ(port, 54323);
            ASSERT_TRUE(LookupHostOverride("www.example.test", 80, address, port));
            EXPECT_EQ(port, 54322);
        }
        ASSERT_TRUE(LookupHostOverride("www.example.test", 443, address, port));
        EXPECT_EQ(port, 54322);
    }
    address = "untouched";
    EXPECT_FALSE(LookupHostOverride("www.example.test", 80, address, port));
    EXPECT_EQ(address, "untouched");
}

}  // namespace
}  // namespace bw

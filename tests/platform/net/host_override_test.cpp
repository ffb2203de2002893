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
        ASSERT_TRUE(LookupHostOverride("www.example.TEST", address, port));
        EXPECT_EQ(address, "127.0.0.1");
        EXPECT_EQ(port, 54321);
        SetHostOverride("www.example.test", 54322);
        ASSERT_TRUE(LookupHostOverride("www.example.test", address, port));
        EXPECT_EQ(port, 54322);
        EXPECT_FALSE(LookupHostOverride("example.test", address, port));
    }
    address = "untouched";
    EXPECT_FALSE(LookupHostOverride("www.example.test", address, port));
    EXPECT_EQ(address, "untouched");
}

}  // namespace
}  // namespace bw

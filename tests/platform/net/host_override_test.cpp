#include "platform/net/host_override.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>

#include "platform/net/name_resolution.h"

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

TEST(ResolveTcpAddressesTest, MappedNameResolvesToTheMappedPortWhateverPortIsAsked) {
    const ScopedHostOverride seam("site.invalid", 40000);
    std::vector<ResolvedAddress> addresses;
    ASSERT_TRUE(ResolveTcpAddresses("site.invalid", 80, addresses));
    ASSERT_EQ(addresses.size(), 1u);
    ASSERT_EQ(addresses[0].family, AF_INET);
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&addresses[0].address);
    EXPECT_EQ(ntohl(ipv4->sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(ipv4->sin_port), 40000);
}

TEST(ResolveTcpAddressesTest, UnknownNameAndBadTextFail) {
    std::vector<ResolvedAddress> addresses;
    EXPECT_FALSE(ResolveTcpAddresses("no-such-host.invalid", 80, addresses));
    EXPECT_FALSE(ResolveTcpAddresses("", 80, addresses));
    EXPECT_FALSE(ResolveTcpAddresses(std::string("127.0.0.1\0evil", 14), 80, addresses));
    EXPECT_TRUE(addresses.empty());
    EXPECT_TRUE(ResolveTcpAddresses("127.0.0.1", 80, addresses));
}

}  // namespace
}  // namespace bw

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ftpcrawl/ftp_listing.h"
#include "platform/internet/ftp_session.h"
#include "platform/net/host_override.h"
#include "servers/scripted_ftp_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

using test::FtpScript;
using test::ScriptedFtpServer;

const FtpDateTime NOW{2024, 3, 15, 12, 0, 0};

std::vector<std::string> NamesOf(const FtpListing& listing) {
    std::vector<std::string> names;
    for (const FtpListingEntry& entry : listing.entries) names.push_back(entry.name);
    return names;
}

// Hostile listings reach the parser through a real session: what the server sends, as libcurl
// hands it over (line ends as line feeds, so a CR inside a name ends its line).
class FtpListingFromServerTest : public ::testing::Test {
  protected:
    void Start(FtpScript script) {
        std::string error;
        ASSERT_TRUE(server.Start(script.Serve(site.Path()).Account("u", "p"), error)) << error;
        host.emplace("ftp.example.test", server.Port());
        ASSERT_TRUE(session.SetLogin(u"ftp.example.test", u"u", u"p"));
    }

    FtpListing ListRoot() {
        FtpListingReply reply;
        EXPECT_TRUE(session.LogIn(FtpMode::PASSIVE, MAX_LISTING_BYTES + 1, reply));
        const FtpListingFormat format = reply.command == FtpListingCommand::MLSD
                                            ? FtpListingFormat::MLSD
                                            : FtpListingFormat::LIST;
        return ParseFtpListing(reply.bytes, format, NOW);
    }

    test::TempDir site;
    ScriptedFtpServer server;
    std::optional<ScopedHostOverride> host;
    FtpSession session;
};

TEST_F(FtpListingFromServerTest, MlsdKeepsTheUsableNamesAndCountsTheRest) {
    Start(FtpScript().Listing("/",
                              "type=cdir; /\r\n"
                              "type=file;size=3;modify=20210304050607; index.html\r\n"
                              "type=dir; docs\r\n"
                              "type=file; ../escape\r\n"
                              "type=dir; ..\r\n"
                              "type=file; a\x01"
                              "b.html\r\n"
                              "type=file; \xFF.html\r\n"
                              "type=file; index.html\r\n"
                              "type=file; evil\rtype=dir; injected\r\n"
                              "garbage\r\n"));
    const FtpListing listing = ListRoot();
    EXPECT_EQ(NamesOf(listing),
              (std::vector<std::string>{"index.html", "docs", "evil", "injected"}));
    EXPECT_EQ(listing.entries[0].size, 3u);
    EXPECT_EQ(listing.Refused(FtpNameFault::SLASH), 1u);
    EXPECT_EQ(listing.Refused(FtpNameFault::DOT_NAME), 1u);
    EXPECT_EQ(listing.Refused(FtpNameFault::CONTROL_CHARACTER), 1u);
    EXPECT_EQ(listing.Refused(FtpNameFault::NOT_UTF8), 1u);
    EXPECT_EQ(listing.duplicateNames, 1u);
    EXPECT_EQ(listing.unreadableLines, 1u);
}

TEST_F(FtpListingFromServerTest, ListReadsUnixAndDosLinesWhereMlsdIsUnknown) {
    Start(FtpScript().RefuseMlsd().Listing(
        "/",
        "total 3\r\n"
        "-rw-r--r--   1 owner group   11 Mar  4 05:06 index.html\r\n"
        "drwxr-xr-x   2 owner group 4096 Jan 31  2019 my docs\r\n"
        "lrwxrwxrwx   1 owner group    9 Jan 31  2019 up -> ../x\r\n"
        "03-04-21  05:06PM       <DIR>          old\r\n"
        "-rw-r--r--   1 owner group    1 Mar  4 05:06 a/b\r\n"));
    const FtpListing listing = ListRoot();
    EXPECT_EQ(NamesOf(listing), (std::vector<std::string>{"index.html", "my docs", "up", "old"}));
    EXPECT_EQ(listing.entries[2].type, FtpEntryType::SYMBOLIC_LINK);
    EXPECT_EQ(listing.Refused(FtpNameFault::SLASH), 1u);
    EXPECT_EQ(listing.unreadableLines, 0u);
}

}  // namespace
}  // namespace bw

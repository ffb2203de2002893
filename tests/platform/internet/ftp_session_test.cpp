#include "platform/internet/ftp_session.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/host_override.h"
#include "servers/refusing_port.h"
#include "servers/scripted_ftp_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

using test::FtpScript;
using test::ScriptedFtpServer;
using test::TempDir;

constexpr std::size_t LISTING_BYTES = 1 << 20;
constexpr char16_t SERVER[] = u"ftp.example.test";
constexpr char USER[] = "crawler";
constexpr char PASSWORD[] = "Pa55-word";

// Limits that end a failing case in about a second but leave a loaded machine time to answer.
InternetLimits PatientLimits() {
    InternetLimits limits;
    limits.connectMilliseconds = 10'000;
    limits.replySeconds = 10;
    limits.totalMilliseconds = 30'000;
    limits.acceptMilliseconds = 10'000;
    return limits;
}

std::u16string Utf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string Narrow(std::u16string_view text) {
    std::string ascii;
    for (const char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

std::size_t CountStartingWith(const std::vector<std::string>& commands, std::string_view start) {
    return static_cast<std::size_t>(
        std::count_if(commands.begin(), commands.end(),
                      [&](const std::string& c) { return c.starts_with(start); }));
}

// A site folder served by the scripted FTP server, reached as ftp.example.test through the
// host seam, and a session logged in with the server's one account.
class FtpSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(site.WriteFile("index.html", "<p>home</p>"));
        ASSERT_TRUE(site.WriteFile("docs/a b.html", "<p>a b</p>"));
        ASSERT_TRUE(site.WriteFile("docs/caf\xC3\xA9 100%.html", "<p>café</p>"));
    }

    FtpScript Script() const { return FtpScript().Serve(site.Path()).Account(USER, PASSWORD); }

    void Start(const FtpScript& script, const InternetLimits& limits = PatientLimits(),
               std::string_view password = PASSWORD) {
        session.reset();
        host.reset();
        server.emplace();
        std::string error;
        ASSERT_TRUE(server->Start(script, error)) << error;
        host.emplace("ftp.example.test", server->Port());
        session.emplace(limits);
        ASSERT_TRUE(session->SetLogin(SERVER, Utf16(USER), Utf16(password)));
    }

    void LogIn(FtpMode mode = FtpMode::PASSIVE) {
        FtpListingReply root;
        ASSERT_TRUE(session->LogIn(mode, LISTING_BYTES, root)) << Failure();
    }

    std::string Failure() const {
        return Narrow(session->LastErrorText()) + " / " + std::to_string(session->LastReplyCode()) +
               " " + Narrow(session->LastReplyText());
    }

    void ExpectFailure(InternetError error, FtpFailure failure, int replyCode) const {
        EXPECT_EQ(session->LastError(), error) << Failure();
        EXPECT_EQ(session->LastFailure(), failure) << Failure();
        EXPECT_EQ(session->LastReplyCode(), replyCode) << Failure();
    }

    TempDir site;
    std::optional<ScriptedFtpServer> server;  // a new one, with a new log, for each Start
    std::optional<ScopedHostOverride> host;
    std::optional<FtpSession> session;
};

TEST_F(FtpSessionTest, OneLoginServesEveryListingAndDownload) {
    Start(Script());
    const std::filesystem::path index = site.Path() + "/index.html";
    std::filesystem::last_write_time(
        index, std::filesystem::file_time_type::clock::from_sys(
                   std::chrono::sys_seconds(std::chrono::seconds(1'614'834'367))));

    FtpListingReply root;
    ASSERT_TRUE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root)) << Failure();
    EXPECT_EQ(root.command, FtpListingCommand::MLSD);
    EXPECT_FALSE(root.cut);
    EXPECT_NE(root.bytes.find("type=file;"), std::string::npos) << root.bytes;
    EXPECT_NE(root.bytes.find(" index.html\n"), std::string::npos) << root.bytes;
    EXPECT_NE(root.bytes.find(" docs\n"), std::string::npos) << root.bytes;

    FtpListingReply docs;
    ASSERT_TRUE(session->ListDirectory(std::vector<std::string>{"docs"}, LISTING_BYTES, docs))
        << Failure();
    EXPECT_NE(docs.bytes.find(" a b.html\n"), std::string::npos) << docs.bytes;
    EXPECT_EQ(session->LastReplyCode(), 226);

    std::string content;
    ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"docs", "a b.html"}, content))
        << Failure();
    EXPECT_EQ(content, "<p>a b</p>");
    ASSERT_TRUE(
        session->ReadFile(std::vector<std::string>{"docs", "caf\xC3\xA9 100%.html"}, content))
        << Failure();
    EXPECT_EQ(content, "<p>café</p>");
    ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"index.html"}, content)) << Failure();
    EXPECT_EQ(content, "<p>home</p>");
    std::int64_t seconds = 0;
    ASSERT_TRUE(session->ModificationTime(std::vector<std::string>{"index.html"}, seconds))
        << Failure();
    EXPECT_EQ(seconds, 1'614'834'367);

    const std::vector<std::string> expected = {"USER crawler",   "PASS ****",
                                               "CWD /",          "MLSD",
                                               "CWD /docs",      "MLSD",
                                               "RETR a b.html",  "RETR caf\xC3\xA9 100%.html",
                                               "CWD /",          "RETR index.html",
                                               "MDTM index.html"};
    EXPECT_EQ(server->WorkCommands(), expected);
    EXPECT_EQ(CountStartingWith(server->Commands(), "EPRT"), 0u);
    EXPECT_EQ(CountStartingWith(server->Commands(), "PORT"), 0u);
}

TEST_F(FtpSessionTest, EachModeLogsInWhenTheServerRefusesTheOther) {
    for (const FtpMode refused : {FtpMode::PASSIVE, FtpMode::ACTIVE}) {
        const bool passiveRefused = refused == FtpMode::PASSIVE;
        SCOPED_TRACE(passiveRefused ? "passive refused" : "active refused");
        Start(passiveRefused ? Script().RefusePassive() : Script().RefuseActive());
        const FtpMode working = passiveRefused ? FtpMode::ACTIVE : FtpMode::PASSIVE;

        FtpListingReply root;
        EXPECT_FALSE(session->LogIn(refused, LISTING_BYTES, root));
        ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 502);
        EXPECT_EQ(session->LastReplyText(), passiveRefused ? u"Passive mode is not allowed."
                                                           : u"Active mode is not allowed.");
        EXPECT_TRUE(root.bytes.empty());

        ASSERT_TRUE(session->LogIn(working, LISTING_BYTES, root)) << Failure();
        EXPECT_NE(root.bytes.find(" index.html\n"), std::string::npos) << root.bytes;
        std::string content;
        ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"docs", "a b.html"}, content))
            << Failure();
        EXPECT_EQ(content, "<p>a b</p>");
        // The login that worked made its data connections in its own mode.
        const std::vector<std::string> commands = server->Commands();
        const auto lastLogin = std::find_if(commands.rbegin(), commands.rend(), [](const auto& c) {
                                   return c.starts_with("USER ");
                               }).base();
        const std::vector<std::string> afterLogin(lastLogin, commands.end());
        EXPECT_EQ(CountStartingWith(afterLogin, "EPRT") > 0, passiveRefused);
        EXPECT_EQ(CountStartingWith(afterLogin, "EPSV") > 0, !passiveRefused);
    }
}

TEST_F(FtpSessionTest, AWrongPasswordStopsAtTheFirst530) {
    Start(Script(), PatientLimits(), "wrong");
    FtpListingReply root;
    EXPECT_FALSE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root));
    ExpectFailure(InternetError::LOGIN_REFUSED, FtpFailure::LOGIN_REFUSED, 530);
    EXPECT_EQ(session->LastReplyText(), u"Authentication failed.");
    EXPECT_EQ(CountStartingWith(server->Commands(), "PASS "), 1u);
}

TEST_F(FtpSessionTest, ThePasswordNeverAppearsInAnErrorText) {
    const std::string wrong = "Wr0ng-Pa55";
    Start(Script().EchoPassword(), PatientLimits(), wrong);
    FtpListingReply root;
    EXPECT_FALSE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root));
    ExpectFailure(InternetError::LOGIN_REFUSED, FtpFailure::LOGIN_REFUSED, 530);
    EXPECT_EQ(session->LastReplyText(), u"");
    EXPECT_EQ(Narrow(session->LastErrorText()).find(wrong), std::string::npos);
}

TEST_F(FtpSessionTest, A4xxRefusalFailsForNowAndTheSameCommandWorksLater) {
    Start(Script().FailListing("/docs", 450, 2).FailDownload("/index.html", 451, 1));
    LogIn();
    const std::vector<std::string> docs = {"docs"};
    FtpListingReply listing;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(session->ListDirectory(docs, LISTING_BYTES, listing));
        ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::TRANSIENT, 450);
        EXPECT_EQ(session->LastReplyText(), u"Scripted failure of MLSD.");
    }
    ASSERT_TRUE(session->ListDirectory(docs, LISTING_BYTES, listing)) << Failure();
    EXPECT_NE(listing.bytes.find(" a b.html\n"), std::string::npos) << listing.bytes;

    std::string content;
    EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"index.html"}, content));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::TRANSIENT, 451);
    ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"index.html"}, content)) << Failure();
    EXPECT_EQ(content, "<p>home</p>");

    // Refusals leave the control connection logged in.
    EXPECT_EQ(CountStartingWith(server->Commands(), "USER "), 1u);
    EXPECT_EQ(CountStartingWith(server->Commands(), "MLSD"), 4u);
    EXPECT_EQ(session->ListingCommand(), FtpListingCommand::MLSD);
}

TEST_F(FtpSessionTest, A5xxRefusalFailsForGood) {
    Start(Script().FailListing("/docs", 550).FailDownload("/index.html", 553));
    LogIn();
    FtpListingReply listing;
    EXPECT_FALSE(session->ListDirectory(std::vector<std::string>{"docs"}, LISTING_BYTES, listing));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 550);
    EXPECT_EQ(session->ListingCommand(), FtpListingCommand::MLSD);

    std::string content;
    EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"index.html"}, content));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 553);
    EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"missing.html"}, content));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 550);
    EXPECT_FALSE(session->ListDirectory(std::vector<std::string>{"none"}, LISTING_BYTES, listing));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 550);
    std::int64_t seconds = 7;
    EXPECT_FALSE(session->ModificationTime(std::vector<std::string>{"missing.html"}, seconds));
    ExpectFailure(InternetError::SERVER_REFUSED, FtpFailure::PERMANENT, 550);
    EXPECT_EQ(seconds, 7);

    // Paths that name no entry are refused before anything is sent.
    const std::size_t sent = server->Commands().size();
    EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"..", "etc"}, content));
    ExpectFailure(InternetError::INVALID_URL, FtpFailure::PERMANENT, 0);
    EXPECT_FALSE(session->ReadFile({}, content));
    ExpectFailure(InternetError::INVALID_URL, FtpFailure::PERMANENT, 0);
    EXPECT_FALSE(session->ListDirectory(std::vector<std::string>{"a/b"}, LISTING_BYTES, listing));
    ExpectFailure(InternetError::INVALID_URL, FtpFailure::PERMANENT, 0);
    EXPECT_EQ(server->Commands().size(), sent);
}

TEST_F(FtpSessionTest, ADownloadCutOffPartWayFails) {
    ASSERT_TRUE(site.WriteFile("big.bin", std::string(200'000, 'z')));
    for (const FtpMode mode : {FtpMode::PASSIVE, FtpMode::ACTIVE}) {
        SCOPED_TRACE(mode == FtpMode::PASSIVE ? "passive" : "active");
        Start(Script().CutDownload("/big.bin", 70'000));
        LogIn(mode);
        std::string content = "old";
        EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"big.bin"}, content));
        ExpectFailure(InternetError::TRANSFER_INCOMPLETE, FtpFailure::TRANSIENT, 426);
        EXPECT_TRUE(content.empty());
        // The session goes on, on a new connection if libcurl dropped the old one.
        ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"index.html"}, content))
            << Failure();
        EXPECT_EQ(content, "<p>home</p>");
    }
}

TEST_F(FtpSessionTest, ASilentServerTimesOutWithinTheReplyLimit) {
    InternetLimits impatient = PatientLimits();
    impatient.replySeconds = 1;
    for (const bool beforeGreeting : {true, false}) {
        SCOPED_TRACE(beforeGreeting ? "never greets" : "silent after login");
        Start(beforeGreeting ? Script().SilentBeforeGreeting() : Script().SilentAfterLogin(),
              impatient);
        const auto start = std::chrono::steady_clock::now();
        FtpListingReply root;
        EXPECT_FALSE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(session->LastError(), InternetError::TIMEOUT) << Failure();
        EXPECT_EQ(session->LastFailure(), FtpFailure::TRANSIENT);
        // Far below the 10 s of every other limit.
        EXPECT_LT(elapsed, std::chrono::seconds(8));
    }
}

TEST_F(FtpSessionTest, WithoutMlsdListsWithListForTheRestOfTheSession) {
    Start(Script().RefuseMlsd());
    FtpListingReply root;
    ASSERT_TRUE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root)) << Failure();
    EXPECT_EQ(root.command, FtpListingCommand::LIST);
    EXPECT_NE(root.bytes.find(" index.html\n"), std::string::npos) << root.bytes;
    EXPECT_EQ(root.bytes.find("type="), std::string::npos) << root.bytes;  // no MLSD facts

    FtpListingReply docs;
    ASSERT_TRUE(session->ListDirectory(std::vector<std::string>{"docs"}, LISTING_BYTES, docs))
        << Failure();
    EXPECT_EQ(docs.command, FtpListingCommand::LIST);
    // A new login keeps to LIST.
    ASSERT_TRUE(session->LogIn(FtpMode::ACTIVE, LISTING_BYTES, root)) << Failure();
    EXPECT_EQ(root.command, FtpListingCommand::LIST);

    const std::vector<std::string> listings = [&] {
        std::vector<std::string> kept;
        for (const std::string& c : server->Commands()) {
            if (c.starts_with("MLSD") || c.starts_with("LIST")) kept.push_back(c);
        }
        return kept;
    }();
    EXPECT_EQ(listings, (std::vector<std::string>{"MLSD", "LIST", "LIST", "LIST"}));
}

TEST_F(FtpSessionTest, AnEndlessListingIsCutAtTheBytesAskedFor) {
    Start(Script().EndlessListing("/docs", "type=file;size=1; x\r\n"));
    LogIn();
    constexpr std::size_t MAX_BYTES = 100'000;
    FtpListingReply listing;
    ASSERT_TRUE(session->ListDirectory(std::vector<std::string>{"docs"}, MAX_BYTES, listing))
        << Failure();
    EXPECT_TRUE(listing.cut);
    EXPECT_EQ(listing.bytes.size(), MAX_BYTES);
    EXPECT_TRUE(listing.bytes.starts_with("type=file;size=1; x\ntype=file;"));

    FtpListingReply root;
    ASSERT_TRUE(session->ListDirectory({}, MAX_BYTES, root)) << Failure();
    EXPECT_FALSE(root.cut);
}

// Listings come in ASCII mode, where libcurl turns line ends into line feeds.
TEST_F(FtpSessionTest, AListingComesAsTheServerSentItWithLineFeedsForLineEnds) {
    Start(Script().Listing("/",
                           "type=file;size=3; ../escape\r\ntype=file; a\x01"
                           "b\r\ntype=dir; \xFF\r\nend\n"));
    FtpListingReply root;
    ASSERT_TRUE(session->LogIn(FtpMode::PASSIVE, LISTING_BYTES, root)) << Failure();
    EXPECT_EQ(root.bytes,
              "type=file;size=3; ../escape\ntype=file; a\x01"
              "b\ntype=dir; \xFF\nend\n");
}

TEST_F(FtpSessionTest, AFileOverTheCapFailsForGoodAndOneAtTheCapIsRead) {
    const std::string folder = site.Path();
    std::filesystem::resize_file(folder + "/index.html", MAX_FTP_FILE_BYTES);
    ASSERT_TRUE(site.WriteFile("over.bin", ""));
    std::filesystem::resize_file(folder + "/over.bin", MAX_FTP_FILE_BYTES + 1);
    Start(Script());
    LogIn();

    std::string content;
    ASSERT_TRUE(session->ReadFile(std::vector<std::string>{"index.html"}, content)) << Failure();
    EXPECT_EQ(content.size(), MAX_FTP_FILE_BYTES);
    EXPECT_FALSE(session->ReadFile(std::vector<std::string>{"over.bin"}, content));
    EXPECT_EQ(session->LastError(), InternetError::FILE_TOO_LARGE);
    EXPECT_EQ(session->LastFailure(), FtpFailure::PERMANENT);
    EXPECT_EQ(session->LastErrorText(), u"The file is larger than 64 MiB, the most that is read.");
    EXPECT_TRUE(content.empty());
}

TEST_F(FtpSessionTest, UnreachableServersFailForNow) {
    test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    struct Case {
        std::u16string server;
        InternetError error;
    };
    const Case cases[] = {
        {u"127.0.0.1:" + Utf16(std::to_string(refusing.Port())), InternetError::CANNOT_CONNECT},
        {u"no-such-host.invalid", InternetError::NAME_NOT_RESOLVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.server));
        FtpSession unreachable(PatientLimits());
        ASSERT_TRUE(unreachable.SetLogin(c.server, u"u", u"p"));
        FtpListingReply root;
        EXPECT_FALSE(unreachable.LogIn(FtpMode::PASSIVE, LISTING_BYTES, root));
        EXPECT_EQ(unreachable.LastError(), c.error);
        EXPECT_EQ(unreachable.LastFailure(), FtpFailure::TRANSIENT);
        EXPECT_EQ(unreachable.LastReplyCode(), 0);
    }
}

TEST(FtpSessionStateTest, RefusesALoginInTheServerFieldAndWorkBeforeLogIn) {
    FtpSession session;
    EXPECT_FALSE(session.SetLogin(u"crawler:Pa55-word@ftp.example.test", u"u", u"p"));
    EXPECT_EQ(session.LastError(), InternetError::INVALID_URL);
    EXPECT_EQ(session.LastFailure(), FtpFailure::PERMANENT);
    FtpListingReply root;
    EXPECT_FALSE(session.LogIn(FtpMode::PASSIVE, LISTING_BYTES, root));
    EXPECT_EQ(session.LastError(), InternetError::INVALID_HANDLE);

    ASSERT_TRUE(session.SetLogin(u"ftp.example.test", u"u", u"p"));
    std::string content;
    EXPECT_FALSE(session.ReadFile(std::vector<std::string>{"index.html"}, content));
    EXPECT_EQ(session.LastError(), InternetError::INVALID_HANDLE);
}

}  // namespace
}  // namespace bw

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/internet/curl_transfer.h"
#include "platform/internet/ftp_outcome.h"
#include "platform/internet/ftp_reply.h"
#include "platform/internet/internet_error.h"
#include "platform/internet/internet_limits.h"

namespace bw {

// How the server and the session make their data connections.
enum class FtpMode {
    PASSIVE,  // the session connects to the server (EPSV, then PASV)
    ACTIVE,   // the server connects back to the session (EPRT, then PORT)
};

// The command that lists directories: MLSD, or LIST on servers that do not know MLSD.
enum class FtpListingCommand { MLSD, LIST };

// One directory listing as the server sent it, in ASCII mode: libcurl may have turned its line
// ends (CR LF, and a lone CR) into line feeds.
struct FtpListingReply {
    std::string bytes;
    FtpListingCommand command = FtpListingCommand::MLSD;  // the command that produced it
    bool cut = false;  // the listing was longer than asked for: bytes holds its beginning
};

// The FTP connection of one crawl: it holds the login and keeps one control connection open
// across listings and downloads (one libcurl handle, reused). Remote paths are the names (raw
// bytes) of the directories, and of the file last, from the server's root down. Downloads are
// binary. Every operation is synchronous, runs within the session's limits, answers true when
// done, and records why it failed: LastError, LastFailure, and the server's reply that ended
// the operation (a reply that holds the password is blanked). Operations before a LogIn that
// succeeded fail with INVALID_HANDLE, paths with a name that AppendFtpPath refuses with
// INVALID_URL before anything is sent, both PERMANENT. One thread at a time.
//
// A login is good only once a data connection works, so LogIn lists "/" in the mode it is
// given; the crawl tries passive mode, then active. After a failure the next operation
// reconnects and logs in again by itself when libcurl has dropped the connection.
class FtpSession {
  public:
    FtpSession() = default;
    explicit FtpSession(const InternetLimits& limits) : limits(limits) {}
    // Overwrites its copy of the password before the memory goes.
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Sets the server (the server field: a host with an optional ":port"), user name and
    // password for every later login, and drops the connection. False (INVALID_URL,
    // PERMANENT) when the server field holds anything else, a "user:password@" above all.
    [[nodiscard]] bool SetLogin(std::u16string_view server, std::u16string_view user,
                                std::u16string_view password);

    // Logs in on a new control connection and lists "/" (as ListDirectory), with data
    // connections in mode from now on. Success: rootListing holds the listing of "/".
    // Failure: false; LOGIN_REFUSED when the server refused the user name or password.
    [[nodiscard]] bool LogIn(FtpMode mode, std::size_t maxListingBytes,
                             FtpListingReply& rootListing);

    // Lists the directory: with MLSD, until the server answers MLSD with 500, 501, 502 or
    // 504, then (at once, and for the rest of the session) with LIST. Reads at most maxBytes
    // bytes: a longer listing is stopped there and succeeds cut. Success: listing holds it.
    [[nodiscard]] bool ListDirectory(std::span<const std::string> directory, std::size_t maxBytes,
                                     FtpListingReply& listing);

    // Reads the file to its end, whatever size the server announces. Success: content holds
    // every byte. Failure: false, content empty; a file of more than MAX_FTP_FILE_BYTES fails
    // PERMANENT with FILE_TOO_LARGE, a download cut off part-way fails TRANSIENT.
    [[nodiscard]] bool ReadFile(std::span<const std::string> file, std::string& content);

    // The file's modification time as the server reports it (MDTM), in seconds since
    // 1970-01-01 UTC. Failure: false, seconds unchanged.
    [[nodiscard]] bool ModificationTime(std::span<const std::string> file, std::int64_t& seconds);

    // Ends the connection (QUIT); the next LogIn connects anew. The login stays set.
    void Close();

    // Asked at least every CurlTransfer::WAIT_SLICE_MS while an operation waits; false ends
    // the operation (STOPPED, InternetError::STOPPED). Empty: operations wait without asking.
    void SetKeepGoing(std::function<bool()> hook) { keepGoing = std::move(hook); }

    [[nodiscard]] FtpListingCommand ListingCommand() const { return listingCommand; }

    [[nodiscard]] InternetError LastError() const { return lastOutcome.error; }
    [[nodiscard]] FtpFailure LastFailure() const { return lastOutcome.failure; }
    // The description of LastError, for log entries.
    [[nodiscard]] std::u16string_view LastErrorText() const;
    // The server's reply that ended the last operation (its refusal when it refused, else its
    // last reply): the code (0: no reply came) and its text as FtpReplyLine makes it.
    [[nodiscard]] int LastReplyCode() const { return lastReplyCode; }
    [[nodiscard]] const std::u16string& LastReplyText() const { return lastReplyText; }

  private:
    // Where a transfer's data goes: at most maxBytes bytes, then the transfer is stopped.
    struct DataSink {
        std::string bytes;
        std::size_t maxBytes = 0;
        bool overflowed = false;
        // A libcurl CURLOPT_WRITEFUNCTION for the sink given as its CURLOPT_WRITEDATA.
        static std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user);
    };
    // What one transfer asks of the server besides its address.
    struct Request {
        const char* listingCommand = nullptr;  // for a directory: instead of LIST
        bool timeOnly = false;                 // for a file: MDTM, no download
        bool freshConnection = false;          // a new control connection and login
    };

    bool StartOperation();
    // The address of a remote directory or file (names from the root; a file has at least
    // one). False (INVALID_URL) for names that cannot be sent.
    bool RemoteUrl(std::span<const std::string> names, bool directory, std::string& url);
    bool List(const std::string& url, std::size_t maxBytes, bool freshConnection,
              FtpListingReply& listing);
    // Runs one transfer, its data into sink (null: dropped). False when it could not start.
    bool Run(const std::string& url, const Request& request, DataSink* sink, CURLcode& code);
    bool Fail(FtpOutcome outcome, const FtpReply& reply);
    bool FailTransfer(CURLcode code);
    bool Succeed();

    InternetLimits limits;
    std::function<bool()> keepGoing;
    std::string serverUrl;  // "ftp://host[:port]"; empty until SetLogin succeeds
    std::string user;
    std::string password;  // wiped when replaced and when the session goes
    FtpMode mode = FtpMode::PASSIVE;
    bool loggedIn = false;
    FtpListingCommand listingCommand = FtpListingCommand::MLSD;
    // Declared before the transfer, which hands it the replies up to its last QUIT.
    FtpReplyCollector replies;
    std::optional<CurlTransfer> transfer;  // from the first LogIn to Close
    FtpOutcome lastOutcome;
    int lastReplyCode = 0;
    std::u16string lastReplyText;
};

}  // namespace bw

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

// What the scripted FTP server (scripted_ftp_server.py) serves and which faults it plays; built
// fluently:
//   FtpScript().Serve(site.Path()).Account("user", "secret").RefusePassive()
// Paths are the server's own, from its root: "/" or "/docs" for a directory, "/docs/a.html" for
// a file.
class FtpScript {
  public:
    // For FailListing and FailDownload: every time.
    static constexpr int ALWAYS = -1;

    // The folder served as "/".
    FtpScript& Serve(std::string_view folder);
    // An account; another user name or password gets 530.
    FtpScript& Account(std::string_view user, std::string_view password);
    // PASV and EPSV answered 502.
    FtpScript& RefusePassive();
    // PORT and EPRT answered 502.
    FtpScript& RefuseActive();
    // MLSD answered 500, as by a server that does not know it.
    FtpScript& RefuseMlsd();
    // A wrong password's 530 reply quotes the password.
    FtpScript& EchoPassword();
    // Accepts connections and never greets.
    FtpScript& SilentBeforeGreeting();
    // Answers nothing once a login succeeded.
    FtpScript& SilentAfterLogin();
    // MLSD and LIST of path answered with code the first times times (or always), then served.
    FtpScript& FailListing(std::string_view path, int code, int times = ALWAYS);
    // RETR of path answered with code the first times times (or always), then served.
    FtpScript& FailDownload(std::string_view path, int code, int times = ALWAYS);
    // MLSD and LIST of path send exactly bytes, whatever the folder holds.
    FtpScript& Listing(std::string_view path, std::string_view bytes);
    // MLSD and LIST of path send line over and over until the client closes.
    FtpScript& EndlessListing(std::string_view path, std::string_view line);
    // RETR of path closes the data connection after bytes bytes and answers 426.
    FtpScript& CutDownload(std::string_view path, std::size_t bytes);

    // The script in the server's format (JSON); without Serve, it serves emptyFolder.
    [[nodiscard]] std::string ToJson(std::string_view emptyFolder) const;

  private:
    FtpScript& Fail(const char* commands, std::string_view path, int code, int times);

    std::string folder;
    std::vector<std::string> accounts;
    std::vector<std::string> flags;  // "name":value members
    std::vector<std::string> failures;
    std::vector<std::string> listings;
    std::vector<std::string> endless;
    std::vector<std::string> cuts;
};

}  // namespace bw::test

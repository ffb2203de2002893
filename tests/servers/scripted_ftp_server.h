#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "servers/child_process.h"
#include "servers/ftp_script.h"
#include "servers/temp_dir.h"

namespace bw::test {

// The scripted FTP server (scripted_ftp_server.py, on pyftpdlib) on 127.0.0.1, on a port the
// system chooses, playing an FtpScript. It records every command it receives, before answering
// it, with the argument of PASS written as "****". One server per test:
//
//   ScriptedFtpServer server;
//   std::string error;
//   ASSERT_TRUE(server.Start(FtpScript().Serve(site.Path()).Account("u", "p"), error)) << error;
//   ... connect to 127.0.0.1:server.Port() ...
//   EXPECT_EQ(server.Commands().at(0), "USER u");
class ScriptedFtpServer {
  public:
    ScriptedFtpServer() = default;
    ~ScriptedFtpServer() { Stop(); }
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    // Starts the server with script and waits until it listens. False with a reason otherwise.
    [[nodiscard]] bool Start(const FtpScript& script, std::string& error);
    // Stops the server; it also stops when the object goes.
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return port; }

    // The commands received so far, in arrival order, one line each without its line end.
    [[nodiscard]] std::vector<std::string> Commands() const;
    // Of those, the ones that name the work done (USER, PASS, CWD, MLSD, LIST, RETR, MDTM), in
    // order; the rest (PWD, TYPE, EPSV...) depends on the client's way of doing it.
    [[nodiscard]] std::vector<std::string> WorkCommands() const;

  private:
    TempDir folder;  // the script, the command log and the empty folder served by default
    ChildProcess process;
    std::uint16_t port = 0;
};

}  // namespace bw::test

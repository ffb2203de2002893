#include "servers/scripted_ftp_server.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <signal.h>

namespace bw::test {
namespace {

constexpr std::uint32_t START_TIMEOUT_MS = 20'000;

std::string ScriptPath(const TempDir& folder) { return folder.Path() + "/script.json"; }
std::string LogPath(const TempDir& folder) { return folder.Path() + "/commands.log"; }
std::string EmptyFolderPath(const TempDir& folder) { return folder.Path() + "/empty"; }

}  // namespace

bool ScriptedFtpServer::Start(const FtpScript& script, std::string& error) {
    if (folder.Path().empty()) {
        error = "cannot create a temporary folder";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(EmptyFolderPath(folder), ignored);
    if (!folder.WriteFile("script.json", script.ToJson(EmptyFolderPath(folder)))) {
        error = "cannot write the FTP script";
        return false;
    }
    if (!process.Start(
            {BW_TEST_PYTHON, BW_SCRIPTED_FTP_SERVER_SCRIPT, ScriptPath(folder), LogPath(folder)},
            true, error)) {
        return false;
    }
    std::string line;
    unsigned announced = 0;
    if (!process.ReadLine(line, START_TIMEOUT_MS) ||
        std::sscanf(line.c_str(), "PORT %u", &announced) != 1 || announced == 0 ||
        announced > 65535) {
        error = "the scripted FTP server did not announce its port (got \"" + line + "\")";
        process.Stop(SIGKILL);
        return false;
    }
    port = static_cast<std::uint16_t>(announced);
    return true;
}

void ScriptedFtpServer::Stop() {
    process.Stop(SIGTERM);
    port = 0;
}

std::vector<std::string> ScriptedFtpServer::Commands() const {
    std::vector<std::string> commands;
    std::ifstream log(LogPath(folder), std::ios::binary);
    for (std::string line; std::getline(log, line);) commands.push_back(line);
    return commands;
}

std::vector<std::string> ScriptedFtpServer::WorkCommands() const {
    std::vector<std::string> work;
    for (const std::string& command : Commands()) {
        for (const char* kind : {"USER ", "PASS ", "CWD ", "MLSD", "LIST", "RETR ", "MDTM "}) {
            if (command.starts_with(kind)) work.push_back(command);
        }
    }
    return work;
}

}  // namespace bw::test

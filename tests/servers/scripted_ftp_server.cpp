#include "servers/scripted_ftp_server.h"

#include <filesystem>
#include <fstream>

#include <signal.h>

namespace bw::test {
namespace {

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
    return StartAnnouncingServer(
        process,
        {BW_TEST_PYTHON, BW_SCRIPTED_FTP_SERVER_SCRIPT, ScriptPath(folder), LogPath(folder)},
        "the scripted FTP server", port, error);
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

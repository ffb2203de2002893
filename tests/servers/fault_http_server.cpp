#include "servers/fault_http_server.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <signal.h>

namespace bw::test {
namespace {

std::string ScriptPath(const TempDir& folder) { return folder.Path() + "/script.json"; }
std::string RecordPath(const TempDir& folder) { return folder.Path() + "/requests"; }

}  // namespace

bool FaultHttpServer::Start(std::string& error) {
    if (folder.Path().empty()) {
        error = "cannot create a temporary folder";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(RecordPath(folder), ignored);
    if (!WriteScript()) {
        error = "cannot write the reply script";
        return false;
    }
    return StartAnnouncingServer(
        process,
        {BW_TEST_PYTHON, BW_FAULT_HTTP_SERVER_SCRIPT, ScriptPath(folder), RecordPath(folder)},
        "the fault HTTP server", port, error);
}

void FaultHttpServer::Stop() {
    process.Stop(SIGTERM);
    port = 0;
}

std::string FaultHttpServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port); }

bool FaultHttpServer::SetReply(std::string_view path, const ReplyScript& script) {
    return SetReplies(path, {script});
}

bool FaultHttpServer::SetReplies(std::string_view path, const std::vector<ReplyScript>& scripts) {
    std::string replies = "[";
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        replies += (i == 0 ? "" : ",") + scripts[i].ToJson();
    }
    routes[std::string(path)] = replies + "]";
    return WriteScript();
}

bool FaultHttpServer::WriteScript() const {
    std::string json = "{\"routes\":[";
    bool first = true;
    for (const auto& [path, replies] : routes) {
        json += (first ? "" : ",");
        json += "{\"path\":\"" + ToHex(path) + "\",\"replies\":" + replies + "}";
        first = false;
    }
    json += "]}";
    // Written aside and renamed, so the server never reads half a script.
    const std::string finalPath = ScriptPath(folder);
    const std::string tempPath = finalPath + ".tmp";
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        out << json;
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(tempPath, finalPath, error);
    return !error;
}

std::vector<std::string> FaultHttpServer::Requests() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RecordPath(folder), error)) {
        if (entry.path().extension() == ".bin") {
            names.push_back(entry.path().string());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> requests;
    for (const std::string& name : names) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        requests.push_back(bytes.str());
    }
    return requests;
}

}  // namespace bw::test

#include "servers/ftp_script.h"

#include "servers/reply_script.h"

namespace bw::test {
namespace {

std::string Quoted(std::string_view bytes) { return "\"" + ToHex(bytes) + "\""; }

std::string JsonList(const std::vector<std::string>& items) {
    std::string list = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        list += (i > 0 ? "," : "") + items[i];
    }
    return list + "]";
}

}  // namespace

FtpScript& FtpScript::Serve(std::string_view path) {
    folder = Quoted(path);
    return *this;
}

FtpScript& FtpScript::Account(std::string_view user, std::string_view password) {
    accounts.push_back("{\"user\":" + Quoted(user) + ",\"password\":" + Quoted(password) + "}");
    return *this;
}

FtpScript& FtpScript::RefusePassive() {
    flags.emplace_back("\"refuse_passive\":true");
    return *this;
}

FtpScript& FtpScript::RefuseActive() {
    flags.emplace_back("\"refuse_active\":true");
    return *this;
}

FtpScript& FtpScript::RefuseMlsd() {
    flags.emplace_back("\"refuse_mlsd\":true");
    return *this;
}

FtpScript& FtpScript::EchoPassword() {
    flags.emplace_back("\"echo_password\":true");
    return *this;
}

FtpScript& FtpScript::SilentBeforeGreeting() {
    flags.emplace_back("\"silence\":\"before_greeting\"");
    return *this;
}

FtpScript& FtpScript::SilentAfterLogin() {
    flags.emplace_back("\"silence\":\"after_login\"");
    return *this;
}

FtpScript& FtpScript::FailListing(std::string_view path, int code, int times) {
    return Fail("[\"MLSD\",\"LIST\"]", path, code, times);
}

FtpScript& FtpScript::FailDownload(std::string_view path, int code, int times) {
    return Fail("[\"RETR\"]", path, code, times);
}

FtpScript& FtpScript::Fail(const char* commands, std::string_view path, int code, int times) {
    failures.push_back("{\"commands\":" + std::string(commands) + ",\"path\":" + Quoted(path) +
                       ",\"code\":" + std::to_string(code) +
                       ",\"times\":" + (times == ALWAYS ? "null" : std::to_string(times)) + "}");
    return *this;
}

FtpScript& FtpScript::Listing(std::string_view path, std::string_view bytes) {
    listings.push_back("{\"path\":" + Quoted(path) + ",\"bytes\":" + Quoted(bytes) + "}");
    return *this;
}

FtpScript& FtpScript::EndlessListing(std::string_view path, std::string_view line) {
    endless.push_back("{\"path\":" + Quoted(path) + ",\"line\":" + Quoted(line) + "}");
    return *this;
}

FtpScript& FtpScript::CutDownload(std::string_view path, std::size_t bytes) {
    cuts.push_back("{\"path\":" + Quoted(path) + ",\"after\":" + std::to_string(bytes) + "}");
    return *this;
}

std::string FtpScript::ToJson(std::string_view emptyFolder) const {
    std::string json = "{\"folder\":" + (folder.empty() ? Quoted(emptyFolder) : folder);
    for (const std::string& flag : flags) json += "," + flag;
    json += ",\"accounts\":" + JsonList(accounts);
    json += ",\"failures\":" + JsonList(failures);
    json += ",\"listings\":" + JsonList(listings);
    json += ",\"endless\":" + JsonList(endless);
    json += ",\"cuts\":" + JsonList(cuts);
    return json + "}";
}

}  // namespace bw::test

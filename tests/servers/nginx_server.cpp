#include "servers/nginx_server.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/services/clock.h"

namespace bw::test {
namespace {

constexpr std::uint32_t START_TIMEOUT_MS = 20'000;
constexpr std::uint64_t LOG_WAIT_MS = 5'000;
constexpr int PORT_ATTEMPTS = 5;

// A port that was free a moment ago (another process may still take it; Start retries).
std::uint16_t FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

std::string Configuration(const std::string& prefix, std::uint16_t port,
                          const std::string& documentRoot, const NginxOptions& options) {
    const bool tls = !options.certificateFile.empty() && !options.keyFile.empty();
    std::ostringstream config;
    // Workers of a root master would otherwise run as "nobody", who cannot read a private
    // temporary document root.
    if (geteuid() == 0) {
        config << "user root;\n";
    }
    config << "daemon off;\n"
              "worker_processes 1;\n"
              "pid "
           << prefix << "/nginx.pid;\n"
           << "error_log " << prefix << "/error.log warn;\n"
           << "events { worker_connections 1024; }\n"
              "http {\n";
    if (options.accessLog) {
        config << "  log_format bw '$connection $connection_requests $status \"$request\"';\n"
               << "  access_log " << prefix << "/access.log bw;\n";
    } else {
        config << "  access_log off;\n";
    }
    if (options.gzip) {
        config << "  gzip on;\n  gzip_min_length 1;\n";
    }
    config << "  client_body_temp_path " << prefix << "/client_body;\n"
           << "  proxy_temp_path " << prefix << "/proxy;\n"
           << "  fastcgi_temp_path " << prefix << "/fastcgi;\n"
           << "  uwsgi_temp_path " << prefix << "/uwsgi;\n"
           << "  scgi_temp_path " << prefix << "/scgi;\n"
           << "  types { text/html html htm; text/plain txt; application/xml xml; }\n"
              "  default_type application/octet-stream;\n"
              "  server {\n"
              "    listen 127.0.0.1:"
           << port << (tls ? " ssl http2" : "") << ";\n";
    if (tls) {
        config << "    ssl_certificate " << options.certificateFile << ";\n"
               << "    ssl_certificate_key " << options.keyFile << ";\n";
    }
    config << "    server_name _;\n"
              "    root "
           << documentRoot << ";\n"
           << "    " << options.extraServerConfig << "\n"
           << "  }\n"
              "}\n";
    return config.str();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Waits until pidFile exists or the process ends. nginx writes its pid file only after it has
// opened its listening sockets, so an existing pid file means connections are accepted.
bool WaitForPidFile(const std::string& folder, const std::string& pidFile, ChildProcess& process) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) {
        return false;
    }
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    const int exitFd = static_cast<int>(syscall(SYS_pidfd_open, process.Pid(), 0));
    const std::uint64_t start = ClockMilliseconds();
    bool ready = false;
    for (;;) {
        if (std::filesystem::exists(pidFile)) {
            ready = true;
            break;
        }
        if (process.HasExited()) {
            break;
        }
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (elapsed >= START_TIMEOUT_MS) {
            break;
        }
        pollfd entries[2] = {{watch, POLLIN, 0}, {exitFd, POLLIN, 0}};
        // Without a process descriptor, an exit is noticed on the next inotify event or after
        // a short poll.
        const int waitMs = exitFd >= 0 ? static_cast<int>(START_TIMEOUT_MS - elapsed) : 100;
        if (poll(entries, exitFd >= 0 ? 2 : 1, waitMs) > 0 && (entries[0].revents & POLLIN)) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
    }
    if (exitFd >= 0) {
        close(exitFd);
    }
    close(watch);
    return ready;
}

}  // namespace

bool NginxServer::Start(const std::string& documentRoot, std::string& error,
                        std::string_view extraServerConfig) {
    NginxOptions options;
    options.extraServerConfig = extraServerConfig;
    return Start(documentRoot, error, options);
}

bool NginxServer::Start(const std::string& documentRoot, std::string& error,
                        const NginxOptions& options) {
    if (folder.Path().empty()) {
        error = "cannot create a temporary folder";
        return false;
    }
    for (int attempt = 0; attempt < PORT_ATTEMPTS; ++attempt) {
        const std::uint16_t candidate = FreeLoopbackPort();
        if (candidate != 0 && StartOnPort(candidate, documentRoot, options, error)) {
            port = candidate;
            return true;
        }
    }
    return false;
}

bool NginxServer::StartOnPort(std::uint16_t candidate, const std::string& documentRoot,
                              const NginxOptions& options, std::string& error) {
    const std::string& prefix = folder.Path();
    const std::string pidFile = prefix + "/nginx.pid";
    std::error_code ignored;
    std::filesystem::remove(pidFile, ignored);
    if (!folder.WriteFile("nginx.conf", Configuration(prefix, candidate, documentRoot, options))) {
        error = "cannot write the nginx configuration";
        return false;
    }
    if (!process.Start({BW_TEST_NGINX, "-p", prefix + "/", "-c", prefix + "/nginx.conf", "-e",
                        prefix + "/error.log"},
                       false, error)) {
        return false;
    }
    if (WaitForPidFile(prefix, pidFile, process)) {
        return true;
    }
    process.Stop(SIGKILL);
    error = "nginx did not start; its error log:\n" + ReadWholeFile(prefix + "/error.log");
    return false;
}

void NginxServer::Stop() {
    process.Stop(SIGTERM);
    port = 0;
}

std::vector<std::string> NginxServer::AccessLog(std::size_t expected) const {
    const std::string path = folder.Path() + "/access.log";
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0) inotify_add_watch(watch, folder.Path().c_str(), IN_MODIFY | IN_CREATE);
    const std::uint64_t start = ClockMilliseconds();
    std::vector<std::string> lines;
    for (;;) {
        lines.clear();
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (lines.size() >= expected || watch < 0 || elapsed >= LOG_WAIT_MS) break;
        pollfd entry{watch, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(LOG_WAIT_MS - elapsed)) > 0) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
    }
    if (watch >= 0) close(watch);
    return lines;
}

std::string NginxServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port); }

}  // namespace bw::test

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
                          const std::string& documentRoot, std::string_view extraServerConfig) {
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
              "http {\n"
              "  access_log off;\n"
              "  client_body_temp_path "
           << prefix << "/client_body;\n"
           << "  proxy_temp_path " << prefix << "/proxy;\n"
           << "  fastcgi_temp_path " << prefix << "/fastcgi;\n"
           << "  uwsgi_temp_path " << prefix << "/uwsgi;\n"
           << "  scgi_temp_path " << prefix << "/scgi;\n"
           << "  types { text/html html htm; text/plain txt; application/xml xml; }\n"
              "  default_type application/octet-stream;\n"
              "  server {\n"
              "    listen 127.0.0.1:"
           << port << ";\n"
           << "    server_name _;\n"
              "    root "
           << documentRoot << ";\n"
           << "    " << extraServerConfig << "\n"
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
    if (folder.Path().empty()) {
        error = "cannot create a temporary folder";
        return false;
    }
    for (int attempt = 0; attempt < PORT_ATTEMPTS; ++attempt) {
        const std::uint16_t candidate = FreeLoopbackPort();
        if (candidate != 0 && StartOnPort(candidate, documentRoot, extraServerConfig, error)) {
            port = candidate;
            return true;
        }
    }
    return false;
}

bool NginxServer::StartOnPort(std::uint16_t candidate, const std::string& documentRoot,
                              std::string_view extraServerConfig, std::string& error) {
    const std::string& prefix = folder.Path();
    const std::string pidFile = prefix + "/nginx.pid";
    std::error_code ignored;
    std::filesystem::remove(pidFile, ignored);
    if (!folder.WriteFile("nginx.conf",
                          Configuration(prefix, candidate, documentRoot, extraServerConfig))) {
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

std::string NginxServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port); }

}  // namespace bw::test

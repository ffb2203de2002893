#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace bw::test {

// Sets an environment variable (SSL_CERT_FILE, http_proxy, ...) for the lifetime of the object
// and restores its earlier value, or its absence, after.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name); old != nullptr) previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name;
    std::optional<std::string> previous;
};

}  // namespace bw::test

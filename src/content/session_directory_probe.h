#pragma once

#include <cstddef>

#include "content/directory_probe.h"

namespace bw {

class InternetSession;

// The directory probe over an Internet session: "http://" + the address, canonicalised, asked
// with a GET whose redirects are followed and whose body is not read.
class SessionDirectoryProbe final : public DirectoryProbe {
  public:
    // Room for an address asked of the server, and for the "Content-Location:" it answers,
    // in UTF-16 units including a terminator.
    static constexpr std::size_t ADDRESS_CAPACITY = 2100;
    static constexpr std::size_t LOCATION_CAPACITY = 1050;

    // session must outlive the probe; a closed session fails every question.
    explicit SessionDirectoryProbe(InternetSession& session) : session(session) {}

    [[nodiscard]] bool Ask(std::u16string_view address, std::u16string& answeredUrl,
                           std::u16string& location) override;

  private:
    InternetSession& session;
};

}  // namespace bw

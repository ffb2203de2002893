#pragma once

#include <string>
#include <vector>

#include "servers/temp_dir.h"

namespace bw::test {

// A self-signed certificate and its key for a test's TLS server, made at run time with the
// openssl command line in a folder of its own. Trusted by nothing until a test names the
// certificate file (SSL_CERT_FILE) as its store.
class TestCertificate {
  public:
    // Makes a certificate for hostNames (the first is its subject, all are its alternative
    // names), valid from now for two days. False with a reason when openssl fails.
    [[nodiscard]] bool Create(const std::vector<std::string>& hostNames, std::string& error);

    [[nodiscard]] std::string CertificateFile() const { return folder.Path() + "/cert.pem"; }
    [[nodiscard]] std::string KeyFile() const { return folder.Path() + "/key.pem"; }

  private:
    TempDir folder;
};

}  // namespace bw::test

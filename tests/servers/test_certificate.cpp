#include "servers/test_certificate.h"

#include <sys/wait.h>

#include "servers/child_process.h"

namespace bw::test {

bool TestCertificate::Create(const std::vector<std::string>& hostNames, std::string& error) {
    if (hostNames.empty() || folder.Path().empty()) {
        error = "no host name, or no folder for the certificate";
        return false;
    }
    std::string alternativeNames = "subjectAltName=";
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        alternativeNames += (i == 0 ? "DNS:" : ",DNS:") + hostNames[i];
    }
    ChildProcess openssl;
    if (!openssl.Start({BW_TEST_OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", KeyFile(), "-out",
                        CertificateFile(), "-days", "2", "-subj", "/CN=" + hostNames.front(),
                        "-addext", alternativeNames},
                       false, error)) {
        return false;
    }
    const int status = openssl.Wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "openssl req failed with status " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace bw::test

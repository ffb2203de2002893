#include "xml_validation.h"

#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bw::test {

bool ValidatesAgainst(const std::string& file, const std::string& schema) {
    const std::string schemaPath = std::string(BW_TEST_SOURCE_DIR) + "/sitemap/" + schema;
    std::vector<std::string> arguments = {"xmllint", "--noout", "--schema", schemaPath, file};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "xmllint", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t CountOccurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace bw::test

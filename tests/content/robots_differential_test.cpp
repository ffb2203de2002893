// robots.txt rules read twice: by RobotsRules and by Debian's protego, on random files and
// paths from a small alphabet of path characters, '*' and a final '$' (no escapes, where the
// two readings differ on purpose). Every decision must agree.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/robots_rules.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

constexpr int CASES = 400;
constexpr int PATHS_PER_CASE = 12;
const std::string DECISIONS_SCRIPT = BW_TEST_SOURCE_DIR "/content/protego_decisions.py";

struct RobotsCase {
    std::string file;
    std::vector<std::string> paths;
};

std::string Pick(std::mt19937& random, const std::vector<std::string>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

// A path never starts "//", which an address would read as the start of a host (and protego
// reads so in patterns too).
std::string RandomPath(std::mt19937& random) {
    std::string path = "/";
    const int parts = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < parts; ++i) {
        const std::string part = Pick(random, {"a", "b", "ab", "/", ".html", "x/"});
        if (part != "/" || path.size() > 1) path += part;
    }
    return path;
}

std::string RandomPattern(std::mt19937& random) {
    std::string pattern = "/";
    const int parts = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < parts; ++i) {
        const std::string part = Pick(random, {"a", "b", "ab", "/", "*", ".html"});
        if (part != "/" || pattern.size() > 1) pattern += part;
    }
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) pattern += '$';
    return pattern;
}

RobotsCase RandomCase(std::mt19937& random) {
    RobotsCase made;
    const int groups = std::uniform_int_distribution<int>(1, 3)(random);
    for (int g = 0; g < groups; ++g) {
        made.file += "User-agent: " + Pick(random, {"*", "Brindlewick", "otherbot"}) + "\n";
        const int rules = std::uniform_int_distribution<int>(1, 5)(random);
        for (int r = 0; r < rules; ++r) {
            made.file += Pick(random, {"Allow: ", "Disallow: "}) + RandomPattern(random) + "\n";
        }
        made.file += "\n";
    }
    for (int p = 0; p < PATHS_PER_CASE; ++p) made.paths.push_back(RandomPath(random));
    return made;
}

// The cases as the decisions script reads them: their texts hold no character JSON escapes
// but the line feed.
std::string AsJson(const std::vector<RobotsCase>& cases) {
    std::string json = "[";
    for (const RobotsCase& c : cases) {
        if (json.size() > 1) json += ",";
        std::string file;
        for (const char ch : c.file) file += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        json += "{\"file\":\"" + file + "\",\"paths\":[";
        for (std::size_t i = 0; i < c.paths.size(); ++i) {
            json += (i == 0 ? "\"" : ",\"") + c.paths[i] + "\"";
        }
        json += "]}";
    }
    return json + "]";
}

// protego's decision for every path of every case, in order; empty when it cannot be run.
std::string ProtegoDecisions(const std::string& casesPath) {
    const std::string command = "/usr/bin/python3 '" + DECISIONS_SCRIPT + "' '" + casesPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string decisions;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        decisions.append(buffer, got);
    }
    return pclose(pipe) == 0 ? decisions : std::string();
}

TEST(RobotsDifferentialTest, ProtegoDecidesEveryPathAlike) {
    std::mt19937 random(20240501);
    std::vector<RobotsCase> cases;
    for (int i = 0; i < CASES; ++i) cases.push_back(RandomCase(random));
    test::TempDir folder;
    const std::string casesPath = folder.Path() + "/cases.json";
    std::ofstream(casesPath, std::ios::binary) << AsJson(cases);

    const std::string decisions = ProtegoDecisions(casesPath);
    ASSERT_EQ(decisions.size(), static_cast<std::size_t>(CASES * PATHS_PER_CASE * 2))
        << "protego did not answer every path";
    std::size_t at = 0;
    int disagreements = 0;
    int blocked = 0;
    for (const RobotsCase& c : cases) {
        RobotsRules rules;
        rules.Parse(c.file);
        for (const std::string& path : c.paths) {
            const bool protegoAllows = decisions[at] == '1';
            at += 2;
            const bool allowed = rules.BlockingRule(path) == nullptr;
            if (!allowed) ++blocked;
            if (allowed != protegoAllows && ++disagreements <= 5) {
                ADD_FAILURE() << path << (allowed ? " allowed" : " blocked")
                              << ", protego says otherwise, in\n"
                              << c.file;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    // Both answers come often, or the cases would test little.
    EXPECT_GT(blocked, CASES);
    EXPECT_GT(CASES * PATHS_PER_CASE - blocked, CASES);
}

}  // namespace
}  // namespace bw

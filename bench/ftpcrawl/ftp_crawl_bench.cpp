// The FTP crawl of a generated site image served by the scripted FTP server (pyftpdlib) on
// loopback, made by the desktop program on the offscreen platform (1024 x 768), beside wget
// listing every directory and downloading every file over one login in the same run
// (wget -r -l inf -nd --delete-after). Each iteration runs wget (timed) and the crawl, in
// turns first: a fresh Application with FTP chosen, the server and domain entered and the
// login dialog filled in (not timed), and the click on the dialog's OK button (timed), inside
// which the whole crawl runs: the login, listing every directory, sorting, downloading and
// analysing every page, with the log, the progress dialog and the tree view updated as the
// user sees them. Counters: wget_s and crawl_s (averages), crawl_per_wget (the median of the
// iterations' ratios), the tree's own heap bytes per page and the process's peak resident
// memory.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QCoreApplication>

#include "content/utf8_text.h"
#include "generated_image.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "servers/refusing_port.h"
#include "servers/scripted_ftp_server.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "support/program_bench_main.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char USER[] = "bench";
constexpr char PASSWORD[] = "Bench-Pa55";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Click(bw::WindowHandle parent, bw::WindowHandle button) {
    (void)bw::SendMessage(parent, bw::WM_COMMAND, bw::MakeWParam(0, bw::BN_CLICKED),
                          bw::HandleToLParam(button));
}

// wget over the whole server, its login in a configuration file rather than on its command
// line, writing into (and deleting from) a folder of its own. False when wget failed.
bool RunWget(std::uint16_t port, double& seconds) {
    const bw::test::TempDir folder;
    const std::string config = folder.Path() + "/wgetrc";
    std::ofstream(config) << "ftp_user = " << USER << "\nftp_password = " << PASSWORD << "\n";
    const std::string command =
        "cd '" + folder.Path() + "' && " + BW_WGET_PROGRAM +
        " --config=wgetrc -q -r -l inf -nd --delete-after ftp://127.0.0.1:" + std::to_string(port) +
        "/";
    const Clock::time_point start = Clock::now();
    const bool ran = std::system(command.c_str()) == 0;
    seconds += SecondsSince(start);
    return ran;
}

// One crawl by a fresh desktop program; false (with why) when it did not read every page.
// Adds the crawl's seconds and the tree's own bytes per page.
bool RunDesktopCrawl(std::u16string_view serverField, std::uint32_t pageCount, double& seconds,
                     double& treeBytes, const char*& why) {
    auto application = std::make_unique<bw::Application>(0);
    if (!application->initialised || !application->CreateWindows()) {
        why = "start-up failed";
        return false;
    }
    QCoreApplication::processEvents();
    bw::SourcePanelWindow& panel = application->sourcePanel;
    Click(panel.frame.window, panel.ftpRadio.window);
    (void)bw::SetWindowText(panel.addressEdit.window, serverField);
    (void)bw::SetWindowText(panel.domainEdit.window, u"www.example.test");
    QCoreApplication::processEvents();
    Click(panel.frame.window, panel.parseButton.window);
    bw::FtpCredentialsDialog& dialog = application->ftpDialog;
    if (!bw::IsWindow(dialog.dialogId)) {
        why = "the login dialog did not open";
        return false;
    }
    (void)bw::SetWindowText(dialog.userEdit.window, bw::Utf8ToWide(USER));
    (void)bw::SetWindowText(dialog.passwordEdit.window, bw::Utf8ToWide(PASSWORD));

    const Clock::time_point start = Clock::now();
    Click(dialog.dialogId, dialog.okButton.window);
    seconds += SecondsSince(start);

    bw::SiteTree& tree = application->siteMapPanel.tree();
    if (tree.processedCount() < pageCount ||
        !bw::IsWindowEnabled(application->progressDialog.OkButton())) {
        why = "the crawl did not read every page";
        return false;
    }
    // The tree's own memory: what its Reset gives back, with the view detached.
    tree.SetMirror(nullptr);
    const std::size_t before = mallinfo2().uordblks;
    (void)tree.Reset();
    treeBytes += static_cast<double>(before - mallinfo2().uordblks) / pageCount;
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_FtpCrawlBesideWget(benchmark::State& state) {
    const auto pageCount = static_cast<std::uint32_t>(state.range(0));
    const auto& image = bw::bench::GeneratedImage::OfSize(pageCount);
    if (!image.Ready()) return state.SkipWithError("the site image could not be made");
    bw::test::ScriptedFtpServer server;
    std::string error;
    if (!server.Start(bw::test::FtpScript().Serve(image.Folder()).Account(USER, PASSWORD), error)) {
        return state.SkipWithError(error.c_str());
    }
    // The site's own host: link extraction's directory probe finds nobody there.
    const bw::test::RefusingPort refusing;
    const bw::ScopedHostOverride siteHost("www.example.test", refusing.Port());
    const std::u16string serverField =
        u"127.0.0.1:" + bw::Utf8ToWide(std::to_string(server.Port()));

    double wgetSeconds = 0;
    double crawlSeconds = 0;
    double treeBytes = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        // Each goes first every other time: the load of the machine and the connections
        // that the one before left waiting to close weigh on both alike.
        const bool wgetFirst = ratios.size() % 2 == 0;
        double wget = 0;
        double crawl = 0;
        const char* why = nullptr;
        if (wgetFirst && !RunWget(server.Port(), wget)) why = "wget failed";
        if (why == nullptr) (void)RunDesktopCrawl(serverField, pageCount, crawl, treeBytes, why);
        if (why == nullptr && !wgetFirst && !RunWget(server.Port(), wget)) why = "wget failed";
        if (why != nullptr) {
            state.SkipWithError(why);
            break;
        }
        state.SetIterationTime(crawl);
        wgetSeconds += wget;
        crawlSeconds += crawl;
        ratios.push_back(crawl / wget);
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["wget_s"] = benchmark::Counter(wgetSeconds, average);
    state.counters["crawl_s"] = benchmark::Counter(crawlSeconds, average);
    // The median of the paired runs: single runs move a lot with the machine's load.
    state.counters["crawl_per_wget"] = Median(ratios);
    state.counters["tree_bytes_per_page"] = benchmark::Counter(treeBytes, average);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FtpCrawlBesideWget)
    ->Arg(10'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bw::bench::RunWithProgram(argc, argv, "bw-ftp-crawl-bench");
}

// The program started as a child process on offscreen screens of different sizes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ui_support/ui_environment.h"

namespace {

struct ProgramRun {
    QTemporaryDir folder;
    QProcess process;
};

void Start(ProgramRun& run, int width, int height) {
    ASSERT_TRUE(run.folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QString::fromStdString(bw::test::OffscreenPlatform(width, height)));
    run.process.setProcessEnvironment(environment);
    run.process.setWorkingDirectory(run.folder.path());
    run.process.start(QStringLiteral(BRINDLEWICK_PROGRAM), {});
    ASSERT_TRUE(run.process.waitForStarted(10000));
}

bool HasLog(const ProgramRun& run) {
    return QFileInfo::exists(run.folder.filePath(QStringLiteral("LOG.txt")));
}

TEST(Startup, ScreenOfExactly1024By768StartsTheProgramWithItsLog) {
    ProgramRun run;
    Start(run, 1024, 768);
    // The log is opened once the application object stands; the program then keeps running.
    for (int step = 0; step < 500 && !HasLog(run); ++step) {
        if (run.process.waitForFinished(20)) break;
    }
    EXPECT_TRUE(HasLog(run));
    EXPECT_EQ(run.process.state(), QProcess::Running);
    run.process.kill();
    run.process.waitForFinished(10000);
}

TEST(Startup, SmallerScreensEndAtOnceWithZeroAndNoLog) {
    for (auto [width, height] : {std::pair{1023, 768}, std::pair{1024, 767}}) {
        ProgramRun run;
        Start(run, width, height);
        ASSERT_TRUE(run.process.waitForFinished(10000)) << width << " x " << height;
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 0);
        EXPECT_FALSE(HasLog(run));
        EXPECT_TRUE(run.process.readAllStandardOutput().isEmpty());
    }
}

}  // namespace

// The program started as a child process on offscreen screens of different sizes, and
// without a display.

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

// A screen (or a scaled screen) below 1024 x 768 gets a message saying what the program needs,
// shown until the user confirms it, and no log.
TEST(Startup, SmallerScreensSayWhatTheProgramNeedsAndLeaveNoLog) {
    for (auto [width, height] : {std::pair{1023, 768}, std::pair{1024, 767}}) {
        ProgramRun run;
        Start(run, width, height);
        const QString needs =
            QStringLiteral(
                "Brindlewick needs a screen of at least 1024 x 768 pixels, and this "
                "one offers %1 x %2.")
                .arg(width)
                .arg(height);
        QString said;
        run.process.setReadChannel(QProcess::StandardError);
        while (!said.contains(needs) && run.process.waitForReadyRead(10000)) {
            said += QString::fromUtf8(run.process.readAllStandardError());
        }
        EXPECT_TRUE(said.contains(needs)) << said.toStdString();
        EXPECT_EQ(run.process.state(), QProcess::Running) << "the message waits for the user";
        EXPECT_FALSE(HasLog(run));
        run.process.kill();
        run.process.waitForFinished(10000);
    }
}

// The environment with no display and no platform chosen, as in a text-only session.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

void RunToTheEnd(ProgramRun& run, const QProcessEnvironment& environment) {
    ASSERT_TRUE(run.folder.isValid());
    run.process.setProcessEnvironment(environment);
    run.process.setWorkingDirectory(run.folder.path());
    run.process.start(QStringLiteral(BRINDLEWICK_PROGRAM), {});
    ASSERT_TRUE(run.process.waitForStarted(10000));
    ASSERT_TRUE(run.process.waitForFinished(10000));
}

// Ended by itself with 1 and one line on standard error that says what it needs.
void ExpectTheNoDisplayLine(ProgramRun& run) {
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 1);
    QString error = QString::fromUtf8(run.process.readAllStandardError());
    EXPECT_EQ(error.count(QLatin1Char('\n')), 1) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QLatin1Char('\n'))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("needs a graphical session"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("brindlewick-cli runs without one")))
        << error.toStdString();
    EXPECT_TRUE(run.process.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(HasLog(run));
}

TEST(Startup, WithoutADisplayEndsWithOneAndOneLineSayingItNeedsAGraphicalSession) {
    ProgramRun run;
    RunToTheEnd(run, WithoutDisplay());
    ExpectTheNoDisplayLine(run);
}

TEST(Startup, ADisplayThatCannotBeOpenedEndsWithOneAndTheSameLine) {
    ProgramRun run;
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99999"));
    RunToTheEnd(run, environment);
    ExpectTheNoDisplayLine(run);
}

}  // namespace

#include "about/help.h"
#include "platform/process.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Keeps the process id of every start, so a test can wait for it.
class WaitingSeam : public TestSeam {
public:
    std::vector<int64_t> pids;
    int64_t StartProcess(const QString& line, int16_t style, int* errorNumber,
                         bool console) override {
        const int64_t pid = TestSeam::StartProcess(line, style, errorNumber, console);
        pids.push_back(pid);
        return pid;
    }
};

class DocumentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + QStringLiteral("/Skribbon Program");
        ASSERT_TRUE(QDir().mkpath(exeDir));
        test.exeDir = exeDir;
    }
    QTemporaryDir dir;
    QString exeDir;
    WaitingSeam test;
    SeamGuard guard{&test};
};

TEST_F(DocumentationTest, OpensTheTextFileBesideTheProgramInTheViewer) {
    test.fakeStart = [](const QString&) { return true; };

    ShowDocumentation();

    ASSERT_EQ(test.starts.size(), 1u);
    EXPECT_EQ(test.starts[0].commandLine,
              QStringLiteral("notepad.exe \"") + exeDir + QStringLiteral("/skribbon.txt\""));
    EXPECT_EQ(test.starts[0].windowStyle, 1);
    EXPECT_TRUE(test.messages.empty());
}

TEST_F(DocumentationTest, AFolderWithABlankReachesTheViewerAsOnePath) {
    // A stand-in viewer beside the program writes down what it was given.
    const QString viewer = exeDir + QStringLiteral("/notepad");
    const QString record = dir.path() + QStringLiteral("/arguments");
    {
        QFile script(viewer);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.toUtf8() + "'\n");
    }
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ShowDocumentation();

    ASSERT_EQ(test.pids.size(), 1u);
    ASSERT_GT(test.pids[0], 0);
    const intptr_t handle = OpenProcess(SYNCHRONIZE, 0, test.pids[0]);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    QFile result(record);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), QStringLiteral("1|") + exeDir + QStringLiteral("/skribbon.txt"));
    EXPECT_TRUE(test.messages.empty());
}

TEST_F(DocumentationTest, AViewerThatCannotStartIsReported) {
    // No viewer anywhere: not beside the program, not on the path.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8());

    ShowDocumentation();

    qputenv("PATH", path);
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    EXPECT_EQ(test.messages[0].buttons, unsigned(vbExclamation | vbOKOnly));
    EXPECT_TRUE(test.messages[0].prompt.contains(exeDir + QStringLiteral("/skribbon.txt")));
}

}  // namespace

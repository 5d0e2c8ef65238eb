/*
 * Checks text files addressed by small numbers: FreeFile offers a number, an open call binds it to
 * a path, lines go through PrintLine or LineInput, and Close frees it again. The numbers are
 * shared by the whole process, not by a fixture, so a file left open by one test would change what
 * FreeFile returns in the next. Results are compared as raw bytes, so line ends and encoding
 * count.
 */
#include "platform/textfile.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class TextFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void TearDown() override {
        // Also closes numbers that are not open, and catches those a test leaves behind, such as 3
        // in NumbersAndMisuse.
        for (int16_t n = 1; n < 8; ++n) Close(n);
    }
    QString at(const QString& name) const { return tmp.path() + "/" + name; }
    QTemporaryDir tmp;
};

TEST_F(TextFiles, LinesAreWrittenInUtf8WithCrLf) {
    ASSERT_TRUE(scratch::Write(at("out.txt"), "old text that must go away\n"));
    const int16_t n = FreeFile();
    ASSERT_TRUE(OpenForOutput(n, at("out.txt")));
    EXPECT_TRUE(PrintLine(n, "@echo off"));
    EXPECT_TRUE(PrintLine(n, QString::fromUtf8("\"/tmp/T\xC3\xABmp dir/bugbmp.exe\"")));
    EXPECT_TRUE(PrintLine(n, ""));
    Close(n);
    EXPECT_EQ(scratch::Read(at("out.txt")),
              QByteArray("@echo off\r\n\"/tmp/T\xC3\xABmp dir/bugbmp.exe\"\r\n\r\n"));
}

TEST_F(TextFiles, ReadingAcceptsCrLfLfAndAnUnendedLastLine) {
    ASSERT_TRUE(scratch::Write(at("in.txt"), "one\r\ntwo\n\r\nT\xC3\xABmp"));
    const int16_t n = FreeFile();
    ASSERT_TRUE(OpenForInput(n, at("in.txt")));
    QStringList lines;
    QString line;
    while (!Eof(n)) {
        ASSERT_TRUE(LineInput(n, line));
        lines << line;
    }
    EXPECT_EQ(lines, (QStringList{"one", "two", "", QString::fromUtf8("T\xC3\xABmp")}));
    // Past the end a read fails instead of giving another empty line.
    EXPECT_FALSE(LineInput(n, line));
    Close(n);
}

TEST_F(TextFiles, NumbersAndMisuse) {
    EXPECT_EQ(FreeFile(), 1);
    ASSERT_TRUE(OpenForOutput(1, at("a.txt")));
    EXPECT_EQ(FreeFile(), 2);
    EXPECT_FALSE(OpenForOutput(1, at("b.txt")));  // number in use
    ASSERT_TRUE(OpenForOutput(2, at("b.txt")));
    EXPECT_TRUE(PrintLine(2, "second"));
    EXPECT_TRUE(PrintLine(1, "first"));
    Close(1);
    // The lowest free number comes back first, though 2 is still open.
    EXPECT_EQ(FreeFile(), 1);
    Close(2);
    EXPECT_EQ(scratch::Read(at("a.txt")), "first\r\n");
    EXPECT_EQ(scratch::Read(at("b.txt")), "second\r\n");

    EXPECT_FALSE(OpenForInput(3, at("missing.txt")));
    EXPECT_FALSE(PrintLine(3, "nothing open"));
    // A number with nothing open counts as at its end, so a reading loop on it stops at once.
    EXPECT_TRUE(Eof(3));
    ASSERT_TRUE(OpenForInput(3, at("a.txt")));
    EXPECT_FALSE(PrintLine(3, "not for writing"));
    EXPECT_FALSE(OpenForOutput(4, at("no/such/folder.txt")));
}

}  // namespace

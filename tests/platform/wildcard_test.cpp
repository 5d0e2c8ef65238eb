// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

// Each row: text, pattern, expected result.
const LikeCase kLikeCases[] = {
    // "*" any run, also none; whole text must match
    {"", "*", true},
    {"abc", "*", true},
    {"abc", "a*", true},
    {"abc", "*c", true},
    {"abc", "a*c", true},
    {"ac", "a*c", true},
    {"abcd", "a*c", false},
    {"xabc", "abc", false},
    {"abcx", "abc", false},
    {"abc", "abc", true},
    {"", "", true},
    {"a", "", false},
    // "?" exactly one character
    {"abc", "a?c", true},
    {"ac", "a?c", false},
    {"abbc", "a?c", false},
    {"", "?", false},
    // "#" one digit, nothing else
    {"7", "#", true},
    {"a", "#", false},
    {"12", "#", false},
    {"12", "##", true},
    // lists, negated lists, ranges
    {"3", "[12345]", true},
    {"6", "[12345]", false},
    {",", "[,.]", true},
    {".", "[,.]", true},
    {";", "[,.]", false},
    {"y", "[!x]", true},
    {"x", "[!x]", false},
    {"m", "[a-z]", true},
    {"M", "[a-z]", false},
    {"-", "[a-]", true},
    {"5", "[!0-9]", false},
    {"[", "[", true},
    // letter case counts
    {"ABC", "abc", false},
    {"Compressed", "*compressed*", false},
    // patterns the program uses
    {"&1 ", "&[12345] ", true},
    {"&6 ", "&[12345] ", false},
    {"&1", "&[12345] ", false},
    {"1. first", "#[,.]*", true},
    {"12. twelfth", "#[,.]*", false},
    {"12, twelfth", "##[,.]*", true},
    {"1, first", "##[,.]*", false},
    {"Database format: Compressed.  Total: 12 bitmap(s).", "* Total: * bitmap(s).", true},
    {"Database format: Compressed.  Total: 12 bitmap(s). ", "* Total: * bitmap(s).", false},
    {"Total: 12 bitmap(s).", "* Total: * bitmap(s).", false},
    {"Database format: Compressed.  Total: 12 bitmap(s).", "*Compressed*", true},
    {"Database format: Uncompressed.  Total: 2 bitmap(s).", "*Compressed*", false},
    {"Image 07/12", "Image ##/*", true},
    {"Image 7/12", "Image ##/*", false},
    {"/tmp/x/doodledb.pdb", "*/doodledb.pdb", true},
    {"doodledb.pdb", "*/doodledb.pdb", false},
    {"/tmp/x/doodledb.pdb.bak", "*/doodledb.pdb", false},
    // backtracking over several stars
    {"aXbXc", "*X*X*", true},
    {"aXbc", "*X*X*", false},
    {"mississippi", "m*iss*ppi", true},
    {"mississippi", "m*iss*pi*x", false},
    // characters beyond ASCII are single characters
    {"T\xC3\xABmp", "T?mp", true},
};

TEST(Wildcard, LikeMatchesTable) {
    for (const auto& c : kLikeCases)
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << "text \"" << c.text << "\" pattern \"" << c.pattern << "\"";
}

TEST(Wildcard, NameMatchesKnowsOnlyStarAndQuestionMark) {
    const LikeCase cases[] = {
        {"1.bmp", "*.bmp", true},
        {"1.BMP", "*.bmp", false},
        {"~sk_temp.bat", "~sk_temp.???", true},
        {"#1.bmp", "#*", true},   // "#" is itself here
        {"1.bmp", "#*", false},
        {"[1].bmp", "[1].bmp", true},
        {"1.bmp", "[1].bmp", false},
        {"abc", "*", true},
        {"abc", "a?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << "name \"" << c.text << "\" pattern \"" << c.pattern << "\"";
}

// A naive recursive matcher needs about 2^n steps for this; ours finishes
// at once (a blow-up would run into the test's time limit).
TEST(Wildcard, ManyStarsDoNotBlowUp) {
    const QString text(5000, QLatin1Char('a'));
    const QString pattern = QString("*a").repeated(30) + "*b";
    EXPECT_FALSE(Like(text, pattern));
    EXPECT_FALSE(NameMatches(text, pattern));
    EXPECT_TRUE(Like(text + "b", pattern));
}

}  // namespace

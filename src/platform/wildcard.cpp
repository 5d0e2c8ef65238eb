// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wildcard.h"

#include <string>
#include <vector>

namespace {

// One element of a compiled pattern. Every element but Star stands for
// exactly one character, which keeps the matcher linear per star.
struct Token {
    enum Kind { Literal, Any, Digit, List, Star } kind = Literal;
    char32_t ch = 0;                                   // Literal
    bool negated = false;                              // List
    std::vector<std::pair<char32_t, char32_t>> ranges; // List
};

Token Make(Token::Kind kind, char32_t ch = 0) {
    Token t;
    t.kind = kind;
    t.ch = ch;
    return t;
}

std::vector<Token> Compile(const std::u32string& p, bool full) {
    std::vector<Token> out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            // A run of stars is one star.
            if (out.empty() || out.back().kind != Token::Star) out.push_back(Make(Token::Star));
        } else if (c == U'?') {
            out.push_back(Make(Token::Any));
        } else if (full && c == U'#') {
            out.push_back(Make(Token::Digit));
        } else if (full && c == U'[') {
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) {  // no list: a plain bracket
                out.push_back(Make(Token::Literal, c));
                continue;
            }
            Token t = Make(Token::List);
            size_t j = i + 1;
            if (j < close && p[j] == U'!') {
                t.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // "a-z" is a range; a "-" first or last is itself.
                if (j + 2 < close && p[j + 1] == U'-')
                    t.ranges.push_back({p[j], p[j + 2]}), j += 2;
                else
                    t.ranges.push_back({p[j], p[j]});
            }
            i = close;
            // "[]" stands for no character at all.
            if (!t.negated && t.ranges.empty()) continue;
            out.push_back(std::move(t));
        } else {
            out.push_back(Make(Token::Literal, c));
        }
    }
    return out;
}

bool MatchesOne(const Token& t, char32_t c) {
    switch (t.kind) {
    case Token::Literal: return t.ch == c;
    case Token::Any: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::List: {
        bool in = false;
        for (const auto& r : t.ranges)
            if (c >= r.first && c <= r.second) { in = true; break; }
        return in != t.negated;
    }
    case Token::Star: break;
    }
    return false;
}

// Two-pointer matching with a return point at the latest star: each star
// only ever moves forward, so the work is at most text x pattern.
bool Match(const std::u32string& text, const std::vector<Token>& pat) {
    size_t ti = 0, pi = 0;
    size_t starPi = std::string::npos, starTi = 0;
    while (ti < text.size()) {
        if (pi < pat.size() && pat[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < pat.size() && MatchesOne(pat[pi], text[ti])) {
            ++pi;
            ++ti;
        } else if (starPi != std::string::npos) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (pi < pat.size() && pat[pi].kind == Token::Star) ++pi;
    return pi == pat.size();
}

}  // namespace

bool Like(const QString& text, const QString& pattern) {
    return Match(text.toStdU32String(), Compile(pattern.toStdU32String(), true));
}

bool NameMatches(const QString& name, const QString& pattern) {
    return Match(name.toStdU32String(), Compile(pattern.toStdU32String(), false));
}

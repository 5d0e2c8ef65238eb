// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <charconv>

#include "sketch.h"

namespace bugbmp::report {
namespace {

// The part of the total lead that a total line is known by.
constexpr std::string_view kTotalMark = kTotalLead.substr(2);

// A fixed ASCII set: a byte of a UTF-8 name, 0x80 or above, never counts as blank, whatever the
// locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Takes the blanks at the start of text; how many there were.
std::size_t SkipBlanks(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && IsBlank(text[n])) ++n;
    text.remove_prefix(n);
    return n;
}

// Takes the digits at the start of text; false for none.
bool SkipDigits(std::string_view& text, std::string_view* digits = nullptr) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    if (digits) *digits = text.substr(0, n);
    text.remove_prefix(n);
    return n > 0;
}

void AppendNumber(std::string& out, std::size_t value) {
    // A 64-bit value has at most 20 digits. to_chars writes no NUL, so the length comes from the
    // end pointer it returns.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

std::string TotalLine(bool compressed, std::size_t count) {
    std::string line;
    line.append(kFormatLead).append(compressed ? kCompressed : kUncompressed).append(kTotalLead);
    AppendNumber(line, count);
    line.append(kTotalEnd);
    return line;
}

void AppendSketchLine(std::string& out, std::size_t number, const Sketch& sketch, bool damaged) {
    // Written in place: a listing has thousands of these lines.
    const std::size_t start = out.size();
    AppendNumber(out, number);
    const std::size_t n = out.size() - start;
    // The padding goes in front of digits already written: 12 gets three blanks and becomes "
    // 12". A number of more than five digits is kept whole and pushes the rest of the line to the
    // right.
    if (n < kNumberWidth) out.insert(start, kNumberWidth - n, ' ');
    out.append(kGap);
    AppendNumber(out, static_cast<std::size_t>(sketch.width));
    out += 'x';
    AppendNumber(out, static_cast<std::size_t>(sketch.height));
    // ReadSketchLine looks for this word before the name, so the two must stay in this order.
    if (damaged) out.append(kGap).append(kDamaged);
    if (!sketch.name.empty()) {
        out.append(kGap) += '"';
        AppendDisplayName(out, sketch.name);
        out += '"';
    }
}

bool IsTotalLine(std::string_view line) {
    const std::size_t at = line.find(kTotalMark);
    // The last condition keeps mark and end from sharing a blank: "Total: bitmap(s)." with a
    // single blank between is refused.
    return at != std::string_view::npos && line.ends_with(kTotalEnd) &&
           line.size() - kTotalEnd.size() >= at + kTotalMark.size();
}

std::optional<bool> FormatOfTotalLine(std::string_view line) {
    // The search heeds case, so "Uncompressed" does not match kCompressed. A line with both words
    // counts as uncompressed.
    if (line.find(kUncompressed) != std::string_view::npos) return false;
    if (line.find(kCompressed) != std::string_view::npos) return true;
    return std::nullopt;
}

std::optional<std::int64_t> CountOfTotalLine(std::string_view line, bool compressed) {
    // 17 + 10 + 10 = 37 for compressed, 39 for uncompressed. The text before the column and after
    // the count is skipped by length, not compared; IsTotalLine does the comparing.
    const std::size_t column = CountColumn(compressed);
    if (line.size() < column + kTotalEnd.size()) return std::nullopt;
    std::string_view text = Trimmed(line.substr(column, line.size() - column - kTotalEnd.size()));
    // A sign, then digits only.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    }
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Comparing end with the end of the text refuses "3x", which from_chars alone would read as 3.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return count;
}

std::optional<SketchEntry> ReadSketchLine(std::string_view line) {
    std::string_view rest = line;
    SkipBlanks(rest);
    std::string_view digits;
    if (!SkipDigits(rest, &digits) || SkipBlanks(rest) == 0) return std::nullopt;
    if (!SkipDigits(rest) || rest.empty() || rest.front() != 'x') return std::nullopt;
    rest.remove_prefix(1);
    if (!SkipDigits(rest)) return std::nullopt;

    SketchEntry entry;
    // Tried on a copy, so that without the word rest still starts at the blanks the name needs
    // before it.
    std::string_view after = rest;
    if (SkipBlanks(after) > 0 && after.starts_with(kDamaged)) {
        after.remove_prefix(kDamaged.size());
        rest = after;
    }
    // The name runs from the first quote mark to the last, which only
    // blanks may follow.
    const std::string_view tail = Trimmed(rest);
    if (!tail.empty()) {
        after = rest;
        if (SkipBlanks(after) == 0 || after.size() < 2 || after.front() != '"') return std::nullopt;
        const std::string_view quoted = Trimmed(after);
        // Tested again after trimming: a lone quote mark followed by blanks would serve as both
        // first and last, and size() - 2 would wrap around.
        if (quoted.size() < 2 || quoted.back() != '"') return std::nullopt;
        entry.name = std::string(quoted.substr(1, quoted.size() - 2));
    }
    // digits still points into line. A number too large for int is an error here, and 0 is
    // refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), entry.number);
    if (error != std::errc() || entry.number < 1) return std::nullopt;
    return entry;
}

}  // namespace bugbmp::report

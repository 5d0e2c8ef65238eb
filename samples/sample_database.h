// SPDX-License-Identifier: GPL-3.0-or-later
// The demo database: a few hand-drawn looking sketches in a DiddleBugDB.
// Integer arithmetic only, so every machine writes the same bytes and the
// committed samples/diddlebugdb.pdb can be checked against this code.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pdbwriter/pdb_writer.h"

namespace sample {

// Draws eight sketches in code and packs them into the bytes of a database file. Each sketch
// function makes its own Canvas, draws on it and returns a copy of its bitmap. Shapes come down to
// Line or Four, which stamp the round pen with Dot, while Text goes through Fill and leaves the
// pen out; all of them end in Plot, the one place that touches the bitmap and clips to it. Pen
// sets a radius that stays until the next call, so order matters there. SampleSketches gathers the
// bitmaps with names and notes, and SampleDatabase hands the list to the writer.
constexpr int kSize = 160;

// A 160 x 160 sketch drawn with a round pen.
class Canvas {
public:
    Canvas() : bitmap_(fixtures::BlankBitmap(kSize, kSize)) {}

    // The radius holds for what is drawn afterwards: 0 gives lines one pixel wide, 1 three, 2
    // five.
    void Pen(int radius) { pen_ = radius; }

    // The extra pen_ in the limit rounds the pen outwards. Radius 1 allows 1 + 1 = 2, so the
    // corners (1 + 1) belong and the pen is a full 3 x 3 square; radius 2 allows 6, so its corners
    // (4 + 4) drop out and 21 of the 25 pixels remain.
    void Dot(int x, int y) {
        for (int dy = -pen_; dy <= pen_; ++dy)
            for (int dx = -pen_; dx <= pen_; ++dx)
                if (dx * dx + dy * dy <= pen_ * pen_ + pen_) Plot(x + dx, y + dy);
    }

    // Bresenham's line for all directions: dy is kept negative, so err = dx + dy weighs the two
    // axes against each other. Both end points are drawn, and a line of no length gives a single
    // dot.
    void Line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Dot(x0, y0);
            if (x0 == x1 && y0 == y1) break;
            // e2 is taken once, before either step changes err, so both tests judge the same
            // position and a diagonal step can move x and y together.
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }

    // No points, or only one, draw nothing.
    void Polyline(const std::vector<std::pair<int, int>>& points, bool closed) {
        for (size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
        // With two points the closing line would only run back over the first one.
        if (closed && points.size() > 2)
            Line(points.back().first, points.back().second, points[0].first, points[0].second);
    }

    void Box(int x0, int y0, int x1, int y1) {
        Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
    }

    // Midpoint ellipse, so circles need no floating point.
    void Ellipse(int cx, int cy, int rx, int ry) {
        // The squares are long, as the products below multiply them with each other and with the
        // coordinates.
        const long a2 = static_cast<long>(rx) * rx, b2 = static_cast<long>(ry) * ry;
        long x = 0, y = ry;
        // The first half starts at the bottom and steps x each time while the curve is flatter
        // than 45 degrees. d tells whether the midpoint between the two next candidates lies
        // inside the curve (negative, y stays) or not (y shrinks as well). For radius 3 this half
        // draws (0,3) and (1,3) and stops at (2,2).
        long d = b2 - a2 * ry + a2 / 4;
        while (b2 * x < a2 * y) {
            Four(cx, cy, x, y);
            if (d < 0) {
                d += b2 * (2 * x + 3);
            } else {
                d += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
                --y;
            }
            ++x;
        }
        // From here y steps each time, so d is worked out afresh for the midpoint between two
        // columns. For radius 3 at (2,2) it is 9 * 6 + 9 * 1 - 81 = -18, so x grows too; the
        // points are (2,2), (3,1) and (3,0).
        d = b2 * (x * x + x) + a2 * (y - 1) * (y - 1) - a2 * b2;
        // Row 0 is included, otherwise the leftmost and rightmost points would be missing.
        while (y >= 0) {
            Four(cx, cy, x, y);
            if (d > 0) {
                d += a2 * (-2 * y + 3);
            } else {
                d += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
                ++x;
            }
            --y;
        }
    }

    void Circle(int cx, int cy, int r) { Ellipse(cx, cy, r, r); }

    // The lower half of an ellipse: a smile, a bowl.
    void LowerArc(int cx, int cy, int rx, int ry) {
        // One dot for each column. rx must be above 0: with 0 both sides of the search below stay
        // 0 and it never ends.
        for (int x = -rx; x <= rx; ++x) {
            // y = ry * sqrt(1 - x^2 / rx^2), by integer square root.
            const long inner = static_cast<long>(ry) * ry * (static_cast<long>(rx) * rx - static_cast<long>(x) * x);
            // Counts up to the largest y whose square still fits, which rounds down. With rx 30
            // and ry 22, column 18 would be at 17.6 and gets 17.
            long y = 0;
            while ((y + 1) * (y + 1) * rx * rx <= inner) ++y;
            Dot(cx + x, cy + static_cast<int>(y));
        }
    }

    // An arrow from (x0, y0) to (x1, y1) with its head at the end.
    void Arrow(int x0, int y0, int x1, int y1) {
        Line(x0, y0, x1, y1);
        // The length is that of the longer axis, which avoids a square root; a diagonal arrow
        // therefore gets a somewhat longer head.
        const int dx = x1 - x0, dy = y1 - y0;
        const int len = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
        // Without a direction there is no head, and the division below would be by zero. The dot
        // from Line stays.
        if (len == 0) return;
        const int hx = dx * 10 / len, hy = dy * 10 / len;  // about 10 pixels back
        // Each barb goes back by (hx, hy) and sideways by six tenths of it, turned a right angle.
        // For the arrow from (80,80) to (80,20), hx is 0 and hy is -10, so the barbs end at
        // (86,30) and (74,30).
        Line(x1, y1, x1 - hx - hy * 6 / 10, y1 - hy + hx * 6 / 10);
        Line(x1, y1, x1 - hx + hy * 6 / 10, y1 - hy - hx * 6 / 10);
    }

    // Text in the 5 x 7 font below, each font pixel scale x scale.
    void Text(int x, int y, int scale, const std::string& text);

    // Both corners are included, and the pen has no part in it.
    void Fill(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Plot(x, y);
    }

    // The reference lives only as long as the Canvas; the sketch functions return by value and so
    // copy it out in time.
    const std::vector<uint8_t>& Bitmap() const { return bitmap_; }

private:
    void Plot(int x, int y) {
        // Clipping here lets any shape or pen stroke run over the edge without writing outside the
        // bitmap.
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) fixtures::SetPixel(bitmap_, kSize, x, y);
    }
    // Mirrors one point of the first quadrant into all four.
    void Four(int cx, int cy, long x, long y) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        Dot(cx + ix, cy + iy);
        Dot(cx - ix, cy + iy);
        Dot(cx + ix, cy - iy);
        Dot(cx - ix, cy - iy);
    }

    std::vector<uint8_t> bitmap_;
    int pen_ = 1;
};

// Capital letters, digits and a few signs, 5 x 7; small letters are drawn
// as capitals.
struct Glyph {
    // Small letters have no entry of their own; Text turns them into capitals before it searches.
    char c;
    // Top to bottom, '#' for ink. Text reads five characters of every row, so none may be shorter.
    const char* rows[7];
};

inline const Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  #  "}},
    {',', {"     ", "     ", "     ", "     ", "     ", "  #  ", " #   "}},
    {':', {"     ", "  #  ", "     ", "     ", "     ", "  #  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'\'', {"  #  ", "  #  ", "     ", "     ", "     ", "     ", "     "}},
};

inline void Canvas::Text(int x, int y, int scale, const std::string& text) {
    // c is a copy, so turning it into a capital leaves the caller's text alone.
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        for (const Glyph& g : kFont) {
            if (g.c != c) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[row][col] == '#')
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1);
        }
        // Five columns and one of space. A character without a glyph, such as the blank, draws
        // nothing but still moves on, which makes the gap between words.
        x += 6 * scale;
    }
}

inline std::vector<uint8_t> Hello() {
    Canvas c;
    c.Text(20, 30, 3, "HELLO");
    c.Text(38, 70, 2, "PALM!");
    c.Pen(1);
    // A wavy underline.
    for (int i = 0; i < 6; ++i) {
        // Each wave ends where the next begins, 20 pixels on, so the six join into one line from
        // 20 to 140.
        const int x = 20 + i * 20;
        c.Line(x, 104, x + 10, 98);
        c.Line(x + 10, 98, x + 20, 104);
    }
    c.Text(28, 124, 1, "FROM DIDDLEBUG");
    return c.Bitmap();
}

inline std::vector<uint8_t> Shapes() {
    Canvas c;
    c.Pen(1);
    c.Circle(42, 44, 28);
    c.Box(92, 18, 146, 70);
    c.Polyline({{44, 96}, {78, 150}, {10, 150}}, true);
    c.Ellipse(118, 122, 32, 20);
    c.Pen(0);
    c.Text(30, 80, 1, "CIRCLE");
    c.Text(108, 76, 1, "BOX");
    return c.Bitmap();
}

inline std::vector<uint8_t> Star() {
    Canvas c;
    c.Pen(1);
    // Tips and inner corners take turns, starting at the top tip. The points mirror about x = 80
    // (95 and 65, 139 and 21), so moving one means moving its partner.
    c.Polyline({{80, 22}, {95, 64}, {139, 65}, {104, 92}, {116, 134}, {80, 109}, {44, 134},
                {56, 92}, {21, 65}, {65, 64}},
               true);
    // Little sparkles around it.
    c.Pen(0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{20, 20}, {140, 24}, {24, 118}, {136, 118}}) {
        c.Line(x - 5, y, x + 5, y);
        c.Line(x, y - 5, x, y + 5);
    }
    c.Text(65, 146, 1, "STAR");
    return c.Bitmap();
}

inline std::vector<uint8_t> House() {
    Canvas c;
    c.Pen(1);
    c.Box(34, 76, 122, 146);                      // walls
    // Left open, as the walls' top edge passes below it.
    c.Polyline({{26, 80}, {78, 34}, {130, 80}}, false);  // roof
    // Its feet stand on the right slope of the roof, which is at about y 50 for x 96 and y 60 for
    // x 108; moving the roof means moving them.
    c.Polyline({{96, 50}, {96, 36}, {108, 36}, {108, 60}}, false);  // chimney
    c.Box(66, 108, 88, 146);                      // door
    c.Dot(84, 128);
    c.Box(44, 90, 60, 106);                       // windows
    c.Line(52, 90, 52, 106);
    c.Line(44, 98, 60, 98);
    c.Box(98, 90, 114, 106);
    c.Line(106, 90, 106, 106);
    c.Line(98, 98, 114, 98);
    c.Pen(0);
    c.Circle(104, 27, 3);                         // smoke
    c.Circle(112, 18, 4);
    c.Circle(124, 9, 5);
    c.Pen(1);
    c.Circle(26, 22, 10);                         // sun
    c.Line(4, 150, 156, 150);                     // ground
    return c.Bitmap();
}

inline std::vector<uint8_t> Arrows() {
    Canvas c;
    c.Pen(1);
    // All arrows start at the centre, where the small circle covers their common origin.
    c.Arrow(80, 80, 80, 20);
    c.Arrow(80, 80, 140, 80);
    c.Arrow(80, 80, 80, 140);
    c.Arrow(80, 80, 20, 80);
    c.Arrow(80, 80, 124, 36);
    c.Arrow(80, 80, 36, 124);
    c.Circle(80, 80, 6);
    c.Pen(0);
    c.Text(85, 12, 1, "N");
    c.Text(146, 85, 1, "E");
    c.Text(85, 143, 1, "S");
    c.Text(8, 85, 1, "W");
    return c.Bitmap();
}

inline std::vector<uint8_t> ShoppingList() {
    Canvas c;
    c.Text(12, 10, 2, "TO BUY:");
    const char* items[] = {"MILK", "EGGS", "BREAD", "APPLES"};
    // The count must match items. The rows lie 28 apart, so the last box runs from 128 to 142.
    for (int i = 0; i < 4; ++i) {
        const int y = 44 + i * 28;
        // Set again for every row, because a tick leaves the pen at 1.
        c.Pen(0);
        c.Box(14, y, 28, y + 14);
        c.Text(40, y, 2, items[i]);
        if (i < 2) {  // ticked off
            c.Pen(1);
            c.Line(16, y + 7, 21, y + 12);
            c.Line(21, y + 12, 30, y - 2);
        }
    }
    return c.Bitmap();
}

inline std::vector<uint8_t> Smile() {
    Canvas c;
    c.Pen(2);
    c.Circle(80, 76, 56);
    c.Pen(1);
    c.Ellipse(60, 58, 6, 10);
    c.Ellipse(100, 58, 6, 10);
    // The pupils reach from 56 to 64 while the eyes are centred on 58, so they sit two pixels low.
    c.Fill(58, 56, 62, 64);
    c.Fill(98, 56, 102, 64);
    c.LowerArc(80, 84, 30, 22);
    c.Text(50, 142, 1, "HAVE A NICE DAY");
    return c.Bitmap();
}

inline std::vector<uint8_t> Map() {
    Canvas c;
    c.Pen(1);
    // Two streets and the way along them.
    c.Line(10, 116, 150, 116);
    c.Line(10, 140, 150, 140);
    c.Line(90, 10, 90, 116);
    c.Line(118, 10, 118, 116);
    // The way keeps to the middle of the streets: y 128 between 116 and 140, then x 104 between 90
    // and 118. The second arrow starts at the first one's tip.
    c.Arrow(20, 128, 104, 128);
    c.Arrow(104, 128, 104, 40);
    c.Pen(2);
    c.Line(124, 22, 136, 34);  // the X marks the place
    c.Line(136, 22, 124, 34);
    c.Text(10, 20, 2, "CAFE");
    c.Text(12, 104, 1, "STATION");
    return c.Bitmap();
}

// The sketches with their names; the last name shows a Palm accent
// (code page 1252) in the listing.
inline std::vector<fixtures::Sketch> SampleSketches() {
    return {
        {"Hello", Hello(), "", false},
        {"Shapes", Shapes(), "Circle, box, triangle, oval.", false},
        {"Star", Star(), "", false},
        {"Our house", House(), "", false},
        {"Arrows", Arrows(), "", false},
        {"Shopping list", ShoppingList(), "Do not forget the apples.", false},
        {"Smile", Smile(), "", false},
        {"Map to the caf\xE9", Map(), "Meet at ten.", false},
    };
}

// Draws everything anew on each call.
inline std::vector<uint8_t> SampleDatabase() { return fixtures::MakeDiddleBugDB(SampleSketches()); }

}  // namespace sample

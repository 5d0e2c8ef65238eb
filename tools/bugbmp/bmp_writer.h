// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps of one bit per pixel, and writing a file so that it
// appears complete or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bugbmp {

// A bottom-up, uncompressed, two-colour bitmap (index 0 white, 1 black)
// from top-down rows of width / 8 bytes, a set bit black. width must be
// a multiple of 8.
std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& rows);

// Writes bytes to dir/name through a temporary file in dir and a rename,
// so that dir/name is either the whole new file or untouched. False with
// a reason (and nothing left behind) on failure.
bool WriteFileAtomically(const std::string& dir, const std::string& name,
                         const std::vector<uint8_t>& bytes, std::string& reason);

}  // namespace bugbmp

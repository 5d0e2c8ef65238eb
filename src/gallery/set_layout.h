// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of one set of image windows.
#pragma once

// How many cells of `cell` pixels the `length` of the area holds: whole
// cells below 100, the fraction kept from 100 on.
float CutToWholeCells(int length, int cell);

// The images of a grid of columns x rows cells, halves rounded to even; no
// more than an image number reaches.
int ImagesInGrid(float columns, float rows);

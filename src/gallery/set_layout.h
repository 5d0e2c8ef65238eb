// The grid of one set of image windows.
#pragma once

// How many cells of `cell` twips the `twips` of the inner area hold: whole
// cells below 100, the fraction kept from 100 on.
float CutToWholeCells(int twips, int cell);

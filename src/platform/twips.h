// Pixels and twips: 1440 twips per inch at the screen's logical DPI
// (15 twips per pixel at 96 DPI; 96 DPI when there is no screen).
#pragma once

int TwipsPerPixelX();
int TwipsPerPixelY();
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);

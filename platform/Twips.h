#pragma once
// Positions and sizes of controls are given in twips, 1440 to the inch; at 96
// dots per inch 15 twips are one pixel.

class QWidget;

namespace platform {

constexpr int TwipsPerPixel = 15;

// Twips to whole pixels. Nearly every layout size is a multiple of 15; where
// one is not, the fraction of a pixel is dropped (350 twips are 23 pixels).
constexpr int twipsToPixels(int twips) { return twips / TwipsPerPixel; }

// Places widget at left, top, width and height given in twips, relative to
// its parent.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

} // namespace platform

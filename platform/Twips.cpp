/*
 * Places a widget from twips, each of its four values truncated to pixels on its own.
 */
#include "platform/Twips.h"

#include <QWidget>

namespace platform {

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    // Width converts alone, not via the right edge: 350 twips wide is 23 pixels wherever placed.
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top),
                        twipsToPixels(width), twipsToPixels(height));
}

} // namespace platform

#pragma once
// Where a window goes on the screens: centred, and wholly on the available
// area of its screen so that every control can be reached.

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// Where a window whose frame would lie at frame goes instead, so that it lies
// on the available area of its screen: moved in just far enough where it
// fits, and with its top-left corner (and so its title bar) at the area's
// top left in each direction where it is larger than the area, so that it
// can always be reached and moved.
QPoint keepOnScreen(const QRect& frame, const QRect& available);

// Centres the window over the area (the available area of the screen when
// the area is empty), then keeps it wholly on the available area of the
// screen that the centre lies on. A window too large for that area (see
// ScrollingPage) first becomes as large as the area allows, its controls on
// a page that scrolls; one without a scrolling page that does not fit has
// its top-left corner and title bar on the area.
void centreWindow(QWidget* window, const QRect& area = QRect());

} // namespace platform

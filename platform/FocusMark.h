#pragma once
// The focused button of a window, plain to see on the dark-blue windows: a
// ring just outside the button, white on a dark background and in the
// platform's button-text colour on a light one. The buttons themselves draw
// as the platform draws them, focused or not.

class QWidget;

namespace platform {

// Marks whichever button of window has the focus, from now on.
void markFocusedButtons(QWidget* window);

} // namespace platform

#pragma once
// The look that the program's windows share: dark blue backgrounds with white
// label and frame texts in the dialog font. Buttons and text boxes keep the
// platform's colours because they draw with their own roles.

class QFont;
class QWidget;

namespace platform {

// Dark blue background, white texts, the dialog font.
void applyWindowLook(QWidget* widget);

// The same look for a frame, label or option button inside such a window.
void applyControlLook(QWidget* widget, const QFont& font);

} // namespace platform

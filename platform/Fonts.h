#pragma once
// The fonts of the program's windows: the dialog font of captions, labels and
// buttons, the narrow face printed on picture boxes and in the grid's cells,
// and a serif face for display texts.

#include <QFont>

namespace platform {

// The dialog font: a plain sans-serif at the given point size (9.75 by default).
QFont dialogFont(double pointSize = 9.75, bool bold = false);
// The font of the texts printed on picture boxes and in the grid's cells: a
// sans-serif face narrow by design, at its own width.
QFont pictureBoxFont(double pointSize = 9.75);
// A serif font for display texts.
QFont serifFont(double pointSize);

} // namespace platform

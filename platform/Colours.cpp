/*
 * Copies the application's palette, marking each colour as set.
 */
#include "platform/Colours.h"

namespace platform {

QPalette platformPalette() {
    QPalette palette = QGuiApplication::palette();
    // Every mask bit set, so no role is inherited from a parent.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    return palette;
}

} // namespace platform

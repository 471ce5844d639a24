#include "platform/WindowLook.h"

#include "platform/Colours.h"
#include "platform/Fonts.h"

#include <QPalette>
#include <QWidget>

namespace platform {

void applyControlLook(QWidget* widget, const QFont& font) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, windowBackground());
    palette.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
    // Buttons fill with their button colour by default; these controls sit on
    // the window's own background.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
    widget->setFont(font);
}

void applyWindowLook(QWidget* widget) { applyControlLook(widget, dialogFont()); }

} // namespace platform

#pragma once
// The colours of the program's windows: the dark blue of their backgrounds,
// and the platform's own colours for what keeps them (a QGuiApplication must
// exist).

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace platform {

// The dark blue of every window's background.
inline QColor windowBackground() { return QColor(0, 0, 96); }

// The platform's own colours, as the current style's palette gives them.
inline QColor buttonFaceColour() { return QGuiApplication::palette().color(QPalette::Button); }
inline QColor buttonTextColour() { return QGuiApplication::palette().color(QPalette::ButtonText); }
// The background and text of a window's content (a text box, a grid).
inline QColor windowColour() { return QGuiApplication::palette().color(QPalette::Base); }
inline QColor windowTextColour() { return QGuiApplication::palette().color(QPalette::Text); }
// The background of menus and bars.
inline QColor menuColour() { return QGuiApplication::palette().color(QPalette::Window); }
inline QColor highlightTextColour() { return QGuiApplication::palette().color(QPalette::HighlightedText); }

// The platform's palette with every colour marked as the widget's own: a
// widget given it inside a dark-blue window draws in the platform's colours
// throughout (a scroll bar's arrows, thumb and track), none of them taken
// from the window.
QPalette platformPalette();

} // namespace platform

#pragma once
// A window of fixed size on a screen too small for it. Its controls are laid
// out for one size; where the screen's available area cannot hold that size,
// the window becomes as large as the area allows and its controls move, as
// they are, onto a page of the full size that scrolls inside it. A window
// that fits keeps its controls directly on it, pixel for pixel as built.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace platform {

class ScrollingPage : public QObject {
    Q_OBJECT
public:
    // Lets host scroll when its window does not fit: host is the widget of
    // fixed size that holds the window's controls (the window itself, or a
    // main window's central widget). Nothing changes until a fit asks for it.
    static void install(QWidget* host);

    // Fits every host in window to the available area of a screen, the
    // window's frame included: each host takes its built size where the
    // window then fits, else as much of it as the area leaves, and scrolls.
    static void fitWindow(QWidget* window, const QRect& available);

    // The scroll area that holds host's controls, or null while host has
    // never needed one.
    static QScrollArea* scrollAreaOf(const QWidget* host);

private:
    explicit ScrollingPage(QWidget* host);

    void fitTo(const QRect& available);
    // Moves the host's controls onto a page inside a new scroll area.
    void wrap();
    // Scrolls a control that takes the focus into view.
    void showFocused(QWidget* now);

    QWidget* host_;
    const QSize built_;
    QPointer<QScrollArea> area_;
};

} // namespace platform

#include "platform/ScreenPlacement.h"

#include "platform/ScrollingPage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// One direction: the far edge comes in first, then the near edge, so that a
// window larger than the area keeps its near edge on it.
int keepInside(int start, int length, int areaStart, int areaLength) {
    const int latest = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, latest));
}

const QScreen* screenFor(const QWidget* window, const QRect& area) {
    if (!area.isEmpty())
        if (const QScreen* screen = QGuiApplication::screenAt(area.center()))
            return screen;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// A window not yet shown has no frame: its title bar and borders are known
// only once the window system has it. At its first showing it is fitted to
// the screen it was last placed on, frame included, kept centred where it
// was, and moved in again if the frame would put it over the edge.
class KeepOnScreenWhenShown : public QObject {
public:
    // The one watch of a window, told the screen of its latest placement.
    static void watch(QWidget* window, const QScreen* screen) {
        auto* watch = window->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly);
        if (watch)
            static_cast<KeepOnScreenWhenShown*>(watch)->screen_ = screen;
        else
            new KeepOnScreenWhenShown(window, screen);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            setObjectName(QString());
            if (screen_) {
                const QRect available = screen_->availableGeometry();
                const QPoint centre = window->frameGeometry().center();
                ScrollingPage::fitWindow(window, available);
                QRect frame = window->frameGeometry();
                frame.moveCenter(centre);
                window->move(keepOnScreen(frame, available));
            }
            deleteLater();
        }
        return false;
    }

private:
    static constexpr const char* Name = "KeepOnScreenWhenShown";

    KeepOnScreenWhenShown(QWidget* window, const QScreen* screen) : QObject(window), screen_(screen) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    QPointer<const QScreen> screen_;
};

} // namespace

QPoint keepOnScreen(const QRect& frame, const QRect& available) {
    if (!available.isValid())
        return frame.topLeft();
    return {keepInside(frame.left(), frame.width(), available.left(), available.width()),
            keepInside(frame.top(), frame.height(), available.top(), available.height())};
}

void centreWindow(QWidget* window, const QRect& area) {
    const QScreen* screen = screenFor(window, area);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    ScrollingPage::fitWindow(window, available);
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.isEmpty() ? available.center() : area.center());
    window->move(keepOnScreen(frame, available));
    if (!window->isVisible())
        KeepOnScreenWhenShown::watch(window, screen);
}

} // namespace platform

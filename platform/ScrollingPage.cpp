#include "platform/ScrollingPage.h"

#include "platform/Colours.h"
#include "platform/ScreenPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Each host's piece is found by this name among its children.
const char* const PieceName = "ScrollingPage";

ScrollingPage* pieceOf(const QWidget* host) {
    return host->findChild<ScrollingPage*>(QLatin1String(PieceName), Qt::FindDirectChildrenOnly);
}

// A window moved to another screen fits itself to that screen's area.
void followScreens(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle || handle->property(PieceName).toBool())
        return;
    handle->setProperty(PieceName, true);
    QObject::connect(handle, &QWindow::screenChanged, window, [window](QScreen* screen) {
        if (!screen)
            return;
        ScrollingPage::fitWindow(window, screen->availableGeometry());
        window->move(keepOnScreen(window->frameGeometry(), screen->availableGeometry()));
    });
}

} // namespace

ScrollingPage::ScrollingPage(QWidget* host) : QObject(host), host_(host), built_(host->size()) {
    setObjectName(QLatin1String(PieceName));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showFocused(now); });
}

void ScrollingPage::install(QWidget* host) {
    if (!pieceOf(host))
        new ScrollingPage(host);
}

QScrollArea* ScrollingPage::scrollAreaOf(const QWidget* host) {
    const ScrollingPage* piece = pieceOf(host);
    return piece ? piece->area_.data() : nullptr;
}

void ScrollingPage::fitWindow(QWidget* window, const QRect& available) {
    QList<QWidget*> hosts{window};
    hosts += window->findChildren<QWidget*>();
    for (QWidget* host : hosts) {
        if (host->window() != window)
            continue;
        if (ScrollingPage* piece = pieceOf(host))
            piece->fitTo(available);
    }
    if (window->isVisible())
        followScreens(window);
}

void ScrollingPage::fitTo(const QRect& available) {
    if (!available.isValid())
        return;
    QWidget* window = host_->window();
    // What the window adds around the host: its frame, and a main window's
    // menu bar. Before the first showing the frame is not yet known; the
    // window fits itself again when it is shown.
    const QSize around = window->frameGeometry().size() - host_->size();
    const QSize room = (available.size() - around).expandedTo(QSize(1, 1));

    QSize size = built_;
    if (room.width() < built_.width() || room.height() < built_.height()) {
        // A bar across one side takes room from the other: the side that
        // still fits grows by the bar, so that it needs no bar of its own.
        const int bar = host_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host_);
        if (room.height() < built_.height())
            size.rwidth() += bar;
        if (room.width() < built_.width())
            size.rheight() += bar;
        size = size.boundedTo(room);
    }
    if (size == built_ && !area_)
        return; // the window fits as built

    if (!area_)
        wrap();
    host_->setFixedSize(size);
    area_->setGeometry(host_->rect());
    if (host_ != window && window->layout())
        window->layout()->activate();
}

void ScrollingPage::wrap() {
    QWidget* focus = host_->window()->focusWidget();

    area_ = new QScrollArea(host_);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);
    // The bars and the corner between them in the platform's colours; the
    // page keeps the window's.
    area_->setPalette(platformPalette());
    auto* page = new QWidget;
    page->setPalette(host_->palette());
    page->setFont(host_->font());
    page->setBackgroundRole(host_->backgroundRole());
    page->setFixedSize(built_);
    area_->setWidget(page); // fills the page's background, as the host does

    // The controls keep their places and their order front to back.
    const QObjectList children = host_->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control == area_ || control->isWindow())
            continue;
        const QRect place = control->geometry();
        const bool shown = !control->isHidden();
        control->setParent(page);
        control->setGeometry(place);
        control->setVisible(shown);
    }
    area_->show();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void ScrollingPage::showFocused(QWidget* now) {
    if (area_ && now && area_->widget() && area_->widget()->isAncestorOf(now))
        area_->ensureWidgetVisible(now);
}

} // namespace platform

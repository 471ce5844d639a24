#include "platform/FocusMark.h"

#include "platform/Colours.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPushButton>

namespace platform {

namespace {

// The ring follows its button wherever it moves (onto another parent too)
// and lies under it; the frame's mask, which the style sets, leaves only the
// pixels around the button to paint.
class FocusMark : public QFocusFrame {
public:
    explicit FocusMark(QWidget* window) : QFocusFrame(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(qApp, &QApplication::focusChanged, this, [this, window](QWidget*, QWidget* now) {
            if (!now || now->window() != window)
                return;
            auto* button = qobject_cast<QPushButton*>(now);
            setWidget(button);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* around = parentWidget();
        if (!widget() || !around)
            return;
        const QColor background = around->palette().color(around->backgroundRole());
        QPainter painter(this);
        painter.fillRect(rect(), background.lightness() < 128 ? QColor(Qt::white) : buttonTextColour());
    }
};

} // namespace

void markFocusedButtons(QWidget* window) { new FocusMark(window); }

} // namespace platform

#pragma once
// Acting inside a modal display once it is up, for the tests of any folder
// whose code opens a dialog or a message box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace testsupport {

// Runs action on the active modal window as soon as the event loop of the
// modal display that the caller is about to start comes round; the action must
// end that display. Asks only for the next pass of the loop, no waiting.
inline void whenModalShown(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            action(modal);
            return;
        }
        // No modal window came up: end every dialog so the test fails instead of hanging.
        ADD_FAILURE() << "no modal window is shown";
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->hide();
        }
    });
}

} // namespace testsupport

#pragma once
// What the program's window tests share: one application object, message
// boxes that answer from a script and record what they showed, and the window
// checks of tests/support (acting inside a modal display, where controls and
// windows lie).

#include "platform/MessageBox.h"
#include "tests/support/ModalAction.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/support/WindowPlaces.h"

#include <QApplication>
#include <QString>
#include <deque>
#include <vector>

namespace apptest {

// The application object of the test program (see MARVISK_WIDGET_TEST_MAIN).
inline QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

struct ShownMessage {
    QString text;
    platform::MessageButtons buttons;
    QString title;
};

// Installs itself as the message box for its lifetime. A Yes/No box takes the
// next scripted answer (No when the script has run out); an OK box answers OK.
class MessageRecorder {
public:
    MessageRecorder() {
        platform::setMessageHandler([this](const QString& text, platform::MessageButtons buttons,
                                           const QString& title) {
            shown.push_back({text, buttons, title});
            if (buttons == platform::MessageButtons::OK)
                return platform::MessageAnswer::OK;
            if (answers.empty())
                return platform::MessageAnswer::No;
            const platform::MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~MessageRecorder() { platform::setMessageHandler({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::deque<platform::MessageAnswer> answers;
    std::vector<ShownMessage> shown;
};

// The shared window checks, under the names the program's tests know them by.
using widgettest::expectCentredOn;
using widgettest::expectPlacesInTwips;
using widgettest::TwipsPlace;
using widgettest::whenModalShown;

} // namespace apptest

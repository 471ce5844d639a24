#pragma once
// Message boxes that answer from a script and record what they showed, for
// the tests of any folder whose code shows a message.

#include "platform/MessageBox.h"

#include <QString>
#include <deque>
#include <vector>

namespace testsupport {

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

} // namespace testsupport

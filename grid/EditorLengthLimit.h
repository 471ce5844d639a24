#pragma once
// The grid editor's maximum length, kept on what the user types.

#include <QValidator>
#include <cstdint>

class QLineEdit;

namespace grid {

// The editor's maximum length works as a text box's limit does: the user
// cannot make the text longer than the limit, but a text that the control
// loads into the editor stays whole, and the user may still shorten it. A
// limit that cut loaded texts would cut the cell at the next commit.
class EditorLengthLimit : public QValidator {
public:
    explicit EditorLengthLimit(QLineEdit* editor);
    // 0 for no limit.
    void setLimit(int32_t limit) { limit_ = limit; }
    // The next text comes from the control, not from the user.
    void allowLength(qsizetype length) { allowed_ = length; }

    State validate(QString& input, int&) const override;

private:
    int32_t limit_ = 0;
    // The length of the text before the edit: an edit may shorten it.
    qsizetype allowed_ = 0;
};

} // namespace grid

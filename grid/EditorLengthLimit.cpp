/*
 * Rejects an edit only when a nonzero limit is set and the new text is longer than both the limit
 * and the length before the edit.
 */
#include "grid/EditorLengthLimit.h"

#include <QLineEdit>

namespace grid {

EditorLengthLimit::EditorLengthLimit(QLineEdit* editor) : QValidator(editor) {
    // Every change, typed or loaded, sets the length that the next edit may keep.
    connect(editor, &QLineEdit::textChanged, this, [this](const QString& text) { allowed_ = text.size(); });
}

QValidator::State EditorLengthLimit::validate(QString& input, int&) const {
    if (limit_ > 0 && input.size() > limit_ && input.size() > allowed_)
        return Invalid;
    return Acceptable;
}

} // namespace grid

/*
 * Shows the program's two out-of-memory messages: one naming the matrix size and one general. Each
 * has only an OK button and the shared "Marvisk" title.
 */
#include "dialogs/OutOfMemory.h"

#include "platform/MessageBox.h"

#include <QString>

namespace {

const QString Title = QStringLiteral("Marvisk");

} // namespace

void showMatrixOutOfMemory() {
    platform::showMessage(QStringLiteral("Error 13: Not enough memory for a matrix of this size."),
                          platform::MessageButtons::OK, Title);
}

void showOutOfMemory() {
    platform::showMessage(QStringLiteral("Error 13: Not enough memory."), platform::MessageButtons::OK, Title);
}

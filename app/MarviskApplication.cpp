/*
 * Passes every event through Qt's own dispatch, turning a std::bad_alloc that escapes a handler
 * into the out-of-memory message and a handled event.
 */
#include "app/MarviskApplication.h"

#include "dialogs/OutOfMemory.h"

#include <new>

MarviskApplication::MarviskApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MarviskApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        try {
            showOutOfMemory();
        } catch (...) {
        }
        return true;
    }
}

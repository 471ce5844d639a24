#pragma once
// The program's application object. Each handler that can run out of memory
// catches that itself and leaves its step undone; this is the last net
// beneath them all: an allocation that fails in a handler that did not expect
// it ends that one event with the out-of-memory message, not the program.

#include <QApplication>

class MarviskApplication : public QApplication {
    Q_OBJECT
public:
    MarviskApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

#pragma once
// What the program's window tests share: one application object, message
// boxes that answer from a script and record what they showed, and the window
// checks of tests/support (acting inside a modal display, where controls and
// windows lie).

#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAction.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/support/WindowPlaces.h"

#include <QApplication>
#include <QString>

namespace apptest {

// The application object of the test program (see MARVISK_WIDGET_TEST_MAIN).
inline QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The shared window checks, under the names the program's tests know them by.
using testsupport::expectCentredOn;
using testsupport::MessageRecorder;
using testsupport::ShownMessage;
using testsupport::expectPlacesInTwips;
using testsupport::TwipsPlace;
using testsupport::whenModalShown;

} // namespace apptest

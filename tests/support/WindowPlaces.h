#pragma once
// Checks of where controls and windows lie, for the tests of any folder that
// has windows.

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <initializer_list>

namespace testsupport {

// A control's place as given in twips: its container, then left, top, width
// and height, each divided by 15 (whole pixels, the remainder dropped).
struct TwipsPlace {
    const QWidget* control;
    const QWidget* container;
    QRect twips;
};

inline void expectPlacesInTwips(std::initializer_list<TwipsPlace> places) {
    for (const TwipsPlace& place : places) {
        const QRect& t = place.twips;
        EXPECT_EQ(place.control->parentWidget(), place.container) << t.x() << "," << t.y();
        EXPECT_EQ(place.control->geometry(), QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15))
            << t.x() << "," << t.y();
    }
}

// A window's centre lies on the centre of the area. A window is placed before
// the platform gives it a frame, so the frame's edge (2 pixels offscreen) and
// the pixel that halving an odd size leaves over may shift it.
inline void expectCentredOn(QPoint centre, const QRect& area) {
    EXPECT_LE(std::abs(centre.x() - area.center().x()), 3) << centre.x() << " " << area.center().x();
    EXPECT_LE(std::abs(centre.y() - area.center().y()), 3) << centre.y() << " " << area.center().y();
}

} // namespace testsupport

/*
 * Builds a fixed-size About dialog, laid out in twips converted to pixels, with a picture, three
 * labels and a Close button whose click closes it. Once built, it centres itself over the parent
 * window's frame.
 */
#include "app/frmAbout.h"

#include "platform/FocusMark.h"
#include "platform/Fonts.h"
#include "platform/ScreenPlacement.h"
#include "platform/ScrollingPage.h"
#include "platform/Twips.h"
#include "platform/WindowLook.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent), Image1(new QLabel(this)), Label1(new QLabel(QStringLiteral("Marvisk"), this)),
      Label2(new QLabel(QStringLiteral("Version 1.0"), this)),
      Label3(new QLabel(QStringLiteral("Co-occurrence tests\nfor guilds of species."), this)),
      cmd1(new QPushButton(QStringLiteral("Close"), this)) {
    setWindowTitle(QStringLiteral("About Marvisk"));
    platform::applyWindowLook(this);
    setFixedSize(platform::twipsToPixels(5550), platform::twipsToPixels(2775));
    platform::ScrollingPage::install(this);
    platform::markFocusedButtons(this);

    platform::placeTwips(Image1, 240, 240, 2295, 2295);
    // Loaded from Qt's resource system and stretched to fill the label's box.
    Image1->setPixmap(QPixmap(QStringLiteral(":/assets/about.jpg")));
    Image1->setScaledContents(true);

    platform::placeTwips(Label1, 3120, 240, 1935, 495);
    Label1->setFont(platform::serifFont(24));
    platform::placeTwips(Label2, 3600, 900, 855, 255);
    platform::placeTwips(Label3, 2880, 1260, 2415, 495);
    platform::placeTwips(cmd1, 3480, 2040, 1100, 375);
    // Enter presses Close while it has the focus, as a dialog's focused
    // button answers Enter.
    cmd1->setAutoDefault(true);
    cmd1->setFocus();

    connect(cmd1, &QPushButton::clicked, this, &frmAbout::cmd1_Click);
    centreOver(parent);
}

void frmAbout::cmd1_Click() { close(); }

void frmAbout::centreOver(const QWidget* window) {
    // A null parent passes an empty QRect; what happens then is left to centreWindow.
    platform::centreWindow(this, window ? window->frameGeometry() : QRect());
}

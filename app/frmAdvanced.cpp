/*
 * Lets the user set how many iterations a Run simulates and which random seed it uses, and writes
 * both into Settings only when OK passes every check. The constructor builds the controls, places
 * them in twips, wires their handlers, fills the boxes from Settings and centres the dialog over
 * its owner. OK hides the dialog and then checks both boxes. A refused value is reported and the
 * same dialog is shown again; an accepted pair is stored and the dialog is discarded. Cancel,
 * Escape and the close box all end in unload, so each closing path destroys the dialog.
 */
#include "app/frmAdvanced.h"

#include "analysis/Settings.h"
#include "app/LeadingNumber.h"
#include "platform/FocusMark.h"
#include "platform/Fonts.h"
#include "platform/Frame.h"
#include "platform/MessageBox.h"
#include "platform/Rounding.h"
#include "platform/ScreenPlacement.h"
#include "platform/ScrollingPage.h"
#include "platform/Twips.h"
#include "platform/WindowLook.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

const QString Title = QStringLiteral("Marvisk");

// The value rounded half to even, when it fits a setting (a 32-bit integer).
std::optional<int32_t> asSetting(double value) {
    // With half to even, 2500.5 becomes 2500 and 2501.5 becomes 2502.
    const double rounded = platform::roundHalfEven(value);
    // The test is written negated so that a NaN, which fails both comparisons, is refused as well;
    // 2147483648.0 is refused, while 2147483647.4 rounds to the maximum and fits.
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

} // namespace

// Members are initialised in their declared order, so fra1 exists before txt1, lbl1, lbl2 and txt2
// are made as its children.
frmAdvanced::frmAdvanced(QWidget* parent)
    : QDialog(parent), cmd1(new QPushButton(QStringLiteral("OK"), this)),
      cmd2(new QPushButton(QStringLiteral("Cancel"), this)),
      fra1(new platform::Frame(QStringLiteral("Simulations"), this)),
      txt1(new QLineEdit(QStringLiteral("2500"), fra1)),
      lbl1(new QLabel(QStringLiteral("Number of Iterations:"), fra1)),
      lbl2(new QLabel(QStringLiteral("Random Seed:"), fra1)),
      txt2(new QLineEdit(QStringLiteral("0"), fra1)) {
    setWindowTitle(QStringLiteral("Marvisk -- Options"));
    platform::applyWindowLook(this);
    setFixedSize(platform::twipsToPixels(3870), platform::twipsToPixels(2340));
    platform::ScrollingPage::install(this);
    platform::markFocusedButtons(this);

    placeControls();
    connectHandlers();

    Form_Load();
    // Centring comes after setFixedSize so that it uses the dialog's final size.
    centreOverOwner();
}

void frmAdvanced::placeControls() {
    platform::placeTwips(fra1, 240, 240, 3375, 1335);
    platform::applyControlLook(fra1, platform::dialogFont(9.75, true));
    platform::placeTwips(lbl1, 360, 360, 2055, 375);
    platform::placeTwips(txt1, 2400, 360, 615, 285);
    platform::placeTwips(lbl2, 360, 840, 1455, 375);
    platform::placeTwips(txt2, 2400, 840, 615, 285);
    for (QWidget* w : {static_cast<QWidget*>(lbl1), static_cast<QWidget*>(lbl2)})
        platform::applyControlLook(w, platform::dialogFont());
    lbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txt1->setFont(platform::dialogFont());
    txt2->setFont(platform::dialogFont());
    platform::placeTwips(cmd1, 1320, 1770, 1095, 375);
    platform::placeTwips(cmd2, 2520, 1770, 1095, 375);
}

// The keyboard's way through the dialog and the handlers of its controls.
void frmAdvanced::connectHandlers() {
    // OK is the default button and first in the tab order, so Enter accepts.
    cmd1->setDefault(true);
    setTabOrder(cmd1, cmd2);
    setTabOrder(cmd2, txt1);
    setTabOrder(txt1, txt2);
    cmd1->setFocus();

    txt1->installEventFilter(this);
    txt2->installEventFilter(this);
    connect(cmd1, &QPushButton::clicked, this, &frmAdvanced::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &frmAdvanced::cmd2_Click);
}

void frmAdvanced::Form_Load() {
    if (Settings::IterationCount != 0)
        txt1->setText(QString::number(Settings::IterationCount));
    if (Settings::RandomSeed != 0)
        txt2->setText(QString::number(Settings::RandomSeed));
}

void frmAdvanced::cmd1_Click() {
    // Hiding ends the caller's exec, so any message box that follows stands alone, and a refused
    // value reopens the dialog without a modal loop.
    hide();

    // A count beyond a 32-bit setting is refused like one below 1: the
    // setting could not hold it.
    const double n = leadingNumber(txt1->text());
    const std::optional<int32_t> iterations = asSetting(n);
    // The sign test uses the unrounded number, while the stored value is the rounded one; "2500.5"
    // passes and stores 2500.
    if (n <= 0 || !iterations) {
        platform::showMessage(
            QStringLiteral("Error 01: Number of iterations must be an integer greater than 0."),
            platform::MessageButtons::OK, Title);
        showAgain();
        return;
    }
    // The warning also compares the unrounded number, so 999.6 is asked about even though it would
    // store 1000.
    if (n < 1000) {
        const platform::MessageAnswer answer = platform::showMessage(
            QStringLiteral("Warning: Analyses with fewer than 1000 iterations may yield unreliable "
                           "results. Continue? (Error 02)"),
            platform::MessageButtons::YesNo, Title);
        // No, or dismissing the question, counts as a refusal and reopens the dialog.
        if (answer != platform::MessageAnswer::Yes) {
            showAgain();
            return;
        }
    }

    const double s = leadingNumber(txt2->text());
    const std::optional<int32_t> seed = asSetting(s);
    // A seed of 0 passes here; only a negative seed or one outside 32 bits is refused.
    if (s < 0 || !seed) {
        platform::showMessage(
            QStringLiteral("Error 03: Random seed must be an integer greater than 0."),
            platform::MessageButtons::OK, Title);
        showAgain();
        return;
    }

    // Both settings are written only after both boxes have passed, so a refused seed also leaves
    // IterationCount as it was.
    Settings::IterationCount = *iterations;
    Settings::RandomSeed = *seed;
    unload();
}

void frmAdvanced::cmd2_Click() { unload(); }

void frmAdvanced::txt1_GotFocus() { txt1->selectAll(); }

void frmAdvanced::txt2_GotFocus() { txt2->selectAll(); }

void frmAdvanced::centreOverOwner() {
    if (const QWidget* owner = parentWidget())
        platform::centreWindow(this, owner->frameGeometry());
}

bool frmAdvanced::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txt1)
            txt1_GotFocus();
        else if (watched == txt2)
            txt2_GotFocus();
    }
    // The base filter still runs and nothing is consumed, so the box gets its focus as usual.
    return QDialog::eventFilter(watched, event);
}

void frmAdvanced::reject() {
    // Escape and the close box, like Cancel: the settings stay as they were.
    unload();
}

void frmAdvanced::showAgain() {
    setWindowModality(Qt::NonModal);
    show();
}

void frmAdvanced::unload() {
    hide();
    // Deletion waits for the event loop because unload runs inside the dialog's own slot.
    deleteLater();
}

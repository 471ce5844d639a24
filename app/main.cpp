// The program: loads the main window, which shows itself.

#include "app/MarviskApplication.h"
#include "app/frmMain.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    MarviskApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvisk"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/marvisk.png")));

    frmMain window;
    window.Form_Load();
    return app.exec();
}

// KorvaneW: the desktop program. Numbers are written and read in the C locale whatever the
// desktop's locale, so LC_NUMERIC is set right after the QApplication exists (which sets it
// from the environment).
#include "desktop/app/KorvaneWinApp.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("OrvellSoftware"));

    CKorvaneWinApp app;
    app.SetArguments(QApplication::arguments());
    if (!app.InitInstance()) {
        if (app.HandedToRunningInstance())
            return 0; // the running program opens the file; this one changed nothing
        app.ExitInstance();
        return 1;
    }
    const int result = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return result != 0 ? result : exitCode;
}

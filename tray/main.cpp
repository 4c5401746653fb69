#include "tray/Popup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The panel's placement and stay-on-top need the X11 platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("popup"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The command line carries the user id for older callers; the user
    // arrives over the link.
    zarno::tray::Popup popup;
    QObject::connect(&popup, &zarno::tray::Popup::programEnded, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    if (!popup.Form_Load())
        return 0;
    return QApplication::exec();
}

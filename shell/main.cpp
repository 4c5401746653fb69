#include "shell/Main.h"
#include "platform/TerminationSignal.h"
#include "platform/WebEngineLoader.h"
#include "shell/modules/Modules.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Window placement, stay-on-top, the window shape and the hot key need
    // the X11 platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZARNO"));
    QApplication::setQuitOnLastWindowClosed(false);

    zarno::useWebEnginePlugin(QCoreApplication::applicationDirPath());
    zarno::registerModules();

    zarno::shell::Main main;
    // The end of the desktop session closes the window as its close box
    // does; one that comes while the program starts waits for the start to
    // finish.
    bool started = false;
    bool closeWhenStarted = false;
    zarno::onTerminationRequest([&] {
        if (started)
            main.close();
        else
            closeWhenStarted = true;
    });
    if (!main.MDIForm_Load())
        return main.exitCode();
    started = true;
    if (closeWhenStarted)
        QMetaObject::invokeMethod(&main, &QWidget::close, Qt::QueuedConnection);
    return QApplication::exec();
}

#include "shell/Main.h"
#include "planner/PlannerModule.h"
#include "platform/TerminationSignal.h"
#include "tasks/TasksSchema.h"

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

    zarno::tasks::registerSchema();
    zarno::planner::registerSchema();
    zarno::planner::registerWindows();

    zarno::shell::Main main;
    if (!main.MDIForm_Load())
        return main.exitCode();
    // The end of the desktop session closes the window as its close box does.
    zarno::onTerminationRequest([&main] { main.close(); });
    return QApplication::exec();
}

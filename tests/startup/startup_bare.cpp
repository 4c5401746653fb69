// The bare reference of the start-up benchmark: a Qt Widgets main window
// with a toolbar and a status bar, the size of the program's own.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"Users", "Calendar", "Launcher", "Tasks", "Contacts", "Mail check",
                             "Anniversary", "Passwords"})
        toolbar->addAction(QString::fromLatin1(name));
    window.statusBar()->showMessage(QStringLiteral("[F1] for help"));
    window.resize(454, 233);
    window.show();
    return QApplication::exec();
}

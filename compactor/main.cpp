#include "compactor/ZARNOPAKW.h"

#include "platform/DataFolder.h"
#include "platform/Settings.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

using namespace zarno;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(ZARNO_COMPACTOR_NAME));
    QApplication::setQuitOnLastWindowClosed(false);

    // One program file, two names: the backup program is this program under
    // the other name. The command line is not read.
    compactor::ProgramSetup setup;
    setup.job = QStringLiteral(ZARNO_COMPACTOR_NAME) == QLatin1String("ZARNOPAKW")
                    ? compactor::Job::Backup
                    : compactor::Job::Compact;
    setup.dataFolder = DataFolder::path();
    setup.programFolder = QCoreApplication::applicationDirPath();
    setup.key = settings::databasePassword();
    bool waitSet = false;
    const int waitMs = qEnvironmentVariableIntValue("ZARNOPAK_WAIT_MS", &waitSet);
    if (waitSet)
        setup.waitMs = waitMs;
    // The test suite stops the program at one step boundary to end it there.
    const QString stopAt = qEnvironmentVariable("ZARNOPAK_STOP_AT");
    if (!stopAt.isEmpty()) {
        setup.hooks.beforeStep = [stopAt](compactor::Step step) {
            if (compactor::stepName(step) == stopAt)
                std::raise(SIGSTOP);
        };
    }

    compactor::ZARNOPAKW window(setup);
    QObject::connect(&window, &compactor::ZARNOPAKW::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.Form_Load();
    if (window.ended())
        return 0;
    // The outcome also goes to the standard output, on one line, for
    // whoever started the program from a terminal or a script.
    if (window.workRan()) {
        const QString line = compactor::outcomeText(setup.job, window.outcome())
                                 .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fputs(qPrintable(line + u'\n'), stdout);
        std::fflush(stdout);
    }
    return QApplication::exec();
}

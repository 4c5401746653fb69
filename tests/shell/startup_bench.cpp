// How long the main program takes from its start to its shown main window
// on a database with one user, beside its two references: a bare Qt Widgets
// window, and the key derivation alone (opening the database and reading one
// row). Each is a fresh process, timed from its start to its "ready" line,
// with its peak memory. Not a test; it prints figures.
//
//   startup_bench [runs]

#include "core/DatabaseConnection.h"
#include "core/UserStore.h"
#include "planner/PlannerModule.h"
#include "platform/Database.h"
#include "platform/HotKey.h"
#include "platform/Settings.h"
#include "shell/Main.h"
#include "tasks/TasksSchema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

void ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(454, 233);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    ready();
    return 0;
}

int keyOnly(const QString& path)
{
    auto db = zarno::db::Database::open(path, zarno::settings::databasePassword());
    db->scalar(QStringLiteral("SELECT Name FROM \"User\" LIMIT 1"));
    ready();
    return 0;
}

int mainProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    zarno::tasks::registerSchema();
    zarno::planner::registerSchema();
    zarno::planner::registerWindows();
    // The offscreen platform has no key to grab: a refusal would only add
    // its message box.
    zarno::shell::Main main(std::make_unique<zarno::FakeHotKey>(true));
    if (!main.MDIForm_Load() || !QTest::qWaitForWindowExposed(&main))
        return 1;
    ready();
    return 0;
}

struct Run {
    double ms = 0;
    long peakKiB = 0;
};

// Starts this program in one of its modes and times it to its ready line.
Run spawnMode(const char* self, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0)
        return {};
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Run run;
    char buffer[64];
    std::string seen;
    ssize_t n = 0;
    while (seen.find("ready") == std::string::npos &&
           (n = ::read(out[0], buffer, sizeof buffer)) > 0)
        seen.append(buffer, size_t(n));
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    if (seen.find("ready") == std::string::npos)
        run.ms = -1;
    return run;
}

Run median(const char* self, const std::vector<std::string>& args, int runs)
{
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(spawnMode(self, args));
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return all[all.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0)
        return bareWindow(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--key") == 0)
        return keyOnly(QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--main") == 0)
        return mainProgram(argc, argv);

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    qputenv("ZARNO_HOME", QFile::encodeName(data));
    // Any box is answered with its default and written here.
    qputenv("ZARNO_DIALOG_LOG", QFile::encodeName(home.filePath(QStringLiteral("dialogs"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The first start makes the database; one user then logs on at once.
    const char* self = argv[0];
    if (spawnMode(self, {"--main"}).ms < 0) {
        std::fputs("the main program did not start\n", stderr);
        return 1;
    }
    {
        zarno::tasks::registerSchema();
        zarno::planner::registerSchema();
        auto db = zarno::db::Database::open(data + QStringLiteral("/ZARNO.mdb"),
                                            zarno::settings::databasePassword());
        zarno::core::UserStore(*db).add(QStringLiteral("Ann"));
    }
    const std::string dbPath = QFile::encodeName(data + QStringLiteral("/ZARNO.mdb")).toStdString();

    const Run bare = median(self, {"--bare"}, runs);
    const Run key = median(self, {"--key", dbPath}, runs);
    const Run program = median(self, {"--main"}, runs);
    std::printf("start to ready, median of %d runs, and peak memory:\n", runs);
    std::printf("  bare Qt Widgets window   %8.1f ms  %7ld KiB\n", bare.ms, bare.peakKiB);
    std::printf("  key derivation and a row %8.1f ms  %7ld KiB\n", key.ms, key.peakKiB);
    std::printf("  ZARNO main window        %8.1f ms  %7ld KiB\n", program.ms, program.peakKiB);
    std::printf("  ZARNO / (bare + key)     %8.2f\n", program.ms / (bare.ms + key.ms));
    return 0;
}

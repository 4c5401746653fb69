// Starts a program on the X display and times it from exec to the first
// paint of its first top-level window: the window's MapNotify, then the
// first Damage event on it. Prints "<milliseconds> <peak resident KiB>" and
// ends the program. Without a window (-n), times exec to the program's exit.
// Not a test: the start-up benchmark script runs it.
//
//   startup_probe [-n] program [arguments...]

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

long peakKiB(pid_t pid, bool kill)
{
    if (kill)
        ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool windowless = argc > 1 && std::strcmp(argv[1], "-n") == 0;
    if (windowless)
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_probe [-n] program [arguments...]\n");
        return 2;
    }

    Display* display = nullptr;
    int damageEvent = 0;
    if (!windowless) {
        display = XOpenDisplay(nullptr);
        int damageError = 0;
        if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
            std::fprintf(stderr, "startup_probe: no X display with the Damage extension\n");
            return 2;
        }
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }

    pid_t pid = 0;
    const double start = nowMs();
    if (posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::perror("startup_probe: spawn");
        return 2;
    }
    if (windowless) {
        const long kib = peakKiB(pid, false);
        std::printf("%.1f %ld\n", nowMs() - start, kib);
        return 0;
    }

    Window window = 0;
    double painted = -1;
    while (painted < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !window && !event.xmap.override_redirect) {
            window = event.xmap.window;
            XDamageCreate(display, window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify &&
                   reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable == window) {
            painted = nowMs();
        }
    }
    const long kib = peakKiB(pid, true);
    std::printf("%.1f %ld\n", painted - start, kib);
    XCloseDisplay(display);
    return 0;
}

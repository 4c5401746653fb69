#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zarno::launch {

// How a stored path or address is started. The text is always one path or
// one address: it is never split into arguments or handed to a shell.
enum class Route {
    Nothing, // blank, or nothing the desktop could start
    Browser, // the built-in browser navigates to the text as written
    OpenUrl, // the desktop opens an address, a document or a folder
    Program, // an executable file, started with no arguments
};

struct Plan {
    Route route = Route::Nothing;
    QUrl url;        // OpenUrl
    QString program; // Program: the executable's full path
    QString text;    // Browser: the address as written
};

// True when the text begins "http" or "www." exactly as written; the
// built-in browser takes only those.
bool beginsWebAddress(const QString& text);

// Where the text goes on the desktop: addresses ("www." opened as http),
// documents and folders to the desktop's opener, executable files to be
// started in the current folder. A bare name without a folder is looked up
// on the program path.
Plan desktopPlan(const QString& text);

// As desktopPlan, except that a web address written "http…" or "www." goes
// to the built-in browser while its panel shows.
Plan plan(const QString& text, bool browserShown);

// The desktop calls a plan ends in; tests put recorders in their place.
struct Starter {
    std::function<bool(const QUrl&)> openUrl;
    std::function<bool(const QString& program, const QString& workingFolder)> startProgram;
};
// Installs other calls and returns the ones they replace; empty calls put
// the desktop's own back.
Starter setStarter(Starter starter);

// Carries a plan out; navigate is the built-in browser's call. False when
// nothing was started; nothing is reported to the user either way.
bool start(const Plan& plan, const std::function<void(const QString&)>& navigate = {});

} // namespace zarno::launch

#include "platform/Launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zarno::launch {

namespace {

bool desktopOpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool desktopStartProgram(const QString& program, const QString& workingFolder)
{
    return QProcess::startDetached(program, {}, workingFolder);
}

Starter& starter()
{
    static Starter s{desktopOpenUrl, desktopStartProgram};
    return s;
}

bool isExecutableFile(const QFileInfo& info)
{
    return info.isFile() && info.isExecutable();
}

} // namespace

bool beginsWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http")) || text.startsWith(QLatin1String("www."));
}

Plan desktopPlan(const QString& text)
{
    Plan p;
    if (text.trimmed().isEmpty())
        return p;
    const QString head = text.left(4).toLower();
    if (head == QLatin1String("www.") || head == QLatin1String("http")) {
        const QUrl url(head == QLatin1String("www.") ? QStringLiteral("http://") + text : text);
        if (url.isValid() && !url.host().isEmpty()) {
            p.route = Route::OpenUrl;
            p.url = url;
        }
        return p;
    }
    const QFileInfo info(QDir::current(), text);
    if (info.exists()) {
        if (isExecutableFile(info)) {
            p.route = Route::Program;
            p.program = info.absoluteFilePath();
        } else {
            p.route = Route::OpenUrl;
            p.url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
        return p;
    }
    if (!text.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(text);
        if (!found.isEmpty()) {
            p.route = Route::Program;
            p.program = found;
            return p;
        }
    }
    // Other addresses with a scheme of their own ("mailto:", "ftp://").
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1 && !url.scheme().contains(QLatin1Char(' '))) {
        p.route = Route::OpenUrl;
        p.url = url;
    }
    return p;
}

Plan plan(const QString& text, bool browserShown)
{
    if (browserShown && beginsWebAddress(text)) {
        Plan p;
        p.route = Route::Browser;
        p.text = text;
        return p;
    }
    return desktopPlan(text);
}

Starter setStarter(Starter next)
{
    Starter previous = starter();
    starter().openUrl = next.openUrl ? std::move(next.openUrl) : desktopOpenUrl;
    starter().startProgram = next.startProgram ? std::move(next.startProgram) : desktopStartProgram;
    return previous;
}

bool start(const Plan& p, const std::function<void(const QString&)>& navigate)
{
    switch (p.route) {
    case Route::Browser:
        if (!navigate)
            return false;
        navigate(p.text);
        return true;
    case Route::OpenUrl:
        return starter().openUrl(p.url);
    case Route::Program:
        return starter().startProgram(p.program, QDir::currentPath());
    case Route::Nothing:
        break;
    }
    return false;
}

} // namespace zarno::launch

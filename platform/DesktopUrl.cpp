#include "platform/DesktopUrl.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>

namespace zarno {

bool desktopHandlesScheme(const QString& scheme)
{
    static const QRegularExpression plainScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!plainScheme.match(scheme).hasMatch())
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool openDesktopUrl(const QUrl& url)
{
    return url.isValid() && desktopHandlesScheme(url.scheme()) && QDesktopServices::openUrl(url);
}

} // namespace zarno

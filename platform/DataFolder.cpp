#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zarno {

QString DataFolder::path()
{
    const QString home = qEnvironmentVariable("ZARNO_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share/ZARNO"));
}

QString DataFolder::filePath(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

bool DataFolder::prepare(QString* error)
{
    const QString folder = path();
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(parent);
        return false;
    }
    // mkdir is the test and the creation in one step, so two programs started
    // together cannot both take themselves for the first run.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    if (error && errno != EEXIST)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool DataFolder::ensurePrivateFolder(const QString& folder, int* errorNumber, QString* errorText)
{
    QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    const int err = errno;
    if (errorNumber)
        *errorNumber = err;
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(err));
    return false;
}

} // namespace zarno

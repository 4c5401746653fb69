#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString folder = path();
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("cannot create %1").arg(parent));

    // Built beside under a name of its own, then renamed into place: no one
    // ever sees the folder without its marker, and of two starts made
    // together only one rename succeeds.
    QByteArray building = QFile::encodeName(parent + QStringLiteral("/.ZARNO-XXXXXX"));
    if (!::mkdtemp(building.data()))
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray marker = building + "/ZARNO.creating";
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        ::rmdir(building.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    ::close(fd);
    if (::rename(building.constData(), QFile::encodeName(folder).constData()) == 0)
        return true;
    const int err = errno;
    ::unlink(marker.constData());
    ::rmdir(building.constData());
    // Another start put its folder in place first.
    if (QFileInfo(folder).isDir())
        return true;
    return fail(QString::fromLocal8Bit(std::strerror(err)));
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

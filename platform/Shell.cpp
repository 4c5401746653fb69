#include "platform/Shell.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>

namespace zarno::shell {

bool moveToTrash(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return QFile::moveToTrash(path);
}

bool deleteFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return QFile::remove(path);
}

QIcon fileIcon(const QString& path)
{
    static QFileIconProvider provider;
    const QFileInfo info(path);
    if (info.exists())
        return provider.icon(info);
    return provider.icon(QFileIconProvider::File);
}

} // namespace zarno::shell

#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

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

namespace {

// What decides the icon the provider gives an entry: whether it is there, its
// kind, and for a file its MIME type. Entries with the same key share an icon.
QString iconKey(const QFileInfo& info)
{
    if (!info.exists())
        return QStringLiteral("missing");
    if (info.isRoot())
        return QStringLiteral("root");
    const QString link = info.isSymLink() ? QStringLiteral("link ") : QString();
    if (info.isDir()) {
        const bool home = info.absoluteFilePath() == QDir::homePath();
        return link + (home ? QStringLiteral("home") : QStringLiteral("folder"));
    }
    if (!info.isFile())
        return QStringLiteral("other");
    static const QMimeDatabase mimeTypes;
    return link + QStringLiteral("file ") + mimeTypes.mimeTypeForFile(info).name();
}

} // namespace

QIcon fileIcon(const QString& path)
{
    static QFileIconProvider provider;
    static QHash<QString, QIcon> icons;
    const QFileInfo info(path);
    const QString key = iconKey(info);
    auto known = icons.constFind(key);
    if (known != icons.cend())
        return *known;
    const QIcon icon = info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::File);
    icons.insert(key, icon);
    return icon;
}

} // namespace zarno::shell

#include "launcher/LaunchNames.h"

#include "platform/SecretData.h"

#include <QMimeData>
#include <QUrl>

namespace zarno::launcher {

namespace {

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Text of its own, not the text the data makes up from its address list.
bool hasOwnText(const QMimeData* data)
{
    const QStringList formats = data->formats();
    for (const QString& format : formats) {
        if (format.startsWith(QLatin1String("text/plain")))
            return true;
    }
    return false;
}

} // namespace

QString AppNameFromPath(const QString& path)
{
    const qsizetype n = path.size();
    if (n == 0)
        return QStringLiteral("???");
    if (n <= 3)
        return capitalised(path.left(n - 1));
    // Positions below are 0-based: the name ends before `end`.
    const qsizetype end = path.at(n - 4) == QLatin1Char('.') ? n - 4 : n;
    // Walking back from the end; a path without "/" is named whole.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1 < 0 ? 0 : end - 1);
    const qsizetype start = slash < 0 ? 0 : slash + 1;
    return capitalised(path.mid(start, qMax<qsizetype>(0, end - start)));
}

QString siteNameFromAddress(const QString& address)
{
    if (!address.startsWith(QLatin1String("htt")))
        return {};
    const qsizetype first = address.indexOf(QLatin1Char('.'));
    if (first < 0)
        return {};
    const qsizetype second = address.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return {};
    return capitalised(address.mid(first + 1, second - first - 1));
}

DropContent classifyDrop(const QMimeData* data)
{
    DropContent content;
    if (!data || secret::carriesSecret(data) ||
        data->hasFormat(QString::fromLatin1(kRegroupFormat)))
        return content;
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty()) {
        QStringList files;
        QString firstAddress;
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                files.append(url.toLocalFile());
            else if (firstAddress.isEmpty())
                firstAddress = url.toString();
        }
        if (firstAddress.isEmpty()) {
            content.kind = DropContent::Kind::Files;
            content.files = files;
            return content;
        }
        content.kind = DropContent::Kind::Text;
        content.text = hasOwnText(data) ? data->text() : firstAddress;
        return content;
    }
    if (data->hasText()) {
        content.kind = DropContent::Kind::Text;
        content.text = data->text();
    }
    return content;
}

} // namespace zarno::launcher

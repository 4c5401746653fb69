#include "documents/DocumentRules.h"

#include <QDir>

namespace zarno::documents {

QString externalSavePath(const QString& chosenPath, SaveFilter filter)
{
    const QString extension = filter == SaveFilter::RichText ? QStringLiteral("rtf")
                                                             : QStringLiteral("txt");
    const QString native = QDir::fromNativeSeparators(chosenPath);
    const qsizetype slash = native.lastIndexOf(u'/');
    const QString folder = chosenPath.left(slash + 1);
    QString name = chosenPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name = name.left(dot + 1) + extension;
    else
        name += u'.' + extension;
    return folder + name;
}

SaveFilter saveFilterOf(const QString& filterText)
{
    return filterText.contains(QStringLiteral("*.rtf"), Qt::CaseInsensitive) ? SaveFilter::RichText
                                                                               : SaveFilter::Text;
}

SaveTarget saveTarget(int docSource, qint64 loadedMemo)
{
    if (docSource == int(DocSourceKind::External))
        return SaveTarget::ExternalFile;
    return loadedMemo > 0 ? SaveTarget::DatabaseRow : SaveTarget::Nothing;
}

bool documentActionsEnabled(int docSource, qint64 loadedMemo, bool documentRowSelected)
{
    if (docSource == int(DocSourceKind::External))
        return true;
    return documentRowSelected && loadedMemo > 0;
}

} // namespace zarno::documents

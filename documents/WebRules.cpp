#include "documents/WebRules.h"

namespace zarno::documents {

QString siteRoot(const QString& address)
{
    const int p1 = int(address.indexOf(QLatin1String("//")));    // 0-based, -1 none
    const int from = p1 < 0 ? 1 : p1 + 2;                        // the rule's p1 + 2, 1-based
    const int p2 = int(address.indexOf(QLatin1Char('/'), from)); // 0-based
    if (p2 < 0)
        return {};
    QString root = address.left(p2 + 1);
    if (root.trimmed().isEmpty() || root == QLatin1String("///"))
        return {};
    if (p1 >= 0) {
        const int hostStart = p1 + 2;
        const int at = int(root.lastIndexOf(QLatin1Char('@')));
        if (at >= hostStart)
            root.remove(hostStart, at + 1 - hostStart);
    }
    return root;
}

QStringList favoritesMenuSteps(const QString& keyCell, const QString& groupCell,
                               const QString& browserAddress)
{
    QStringList steps{QStringLiteral("2f4f6f")};
    const bool groupRow = cellNumber(groupCell) > 0;
    if (groupRow)
        steps << QStringLiteral("4t");
    if (!browserAddress.isEmpty())
        steps << QStringLiteral("2t");
    if (cellNumber(keyCell) > 0 || groupRow)
        steps << QStringLiteral("6t");
    return steps;
}

double cellNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace zarno::documents

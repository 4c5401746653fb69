#include "mail/core/ContactMatch.h"

namespace zarno::mail {

ContactMatch::ContactMatch(const std::vector<std::pair<QString, qint64>>& addresses)
{
    m_ordered.reserve(addresses.size());
    m_place.reserve(qsizetype(addresses.size()));
    for (const auto& [address, id] : addresses) {
        const QString trimmed = address.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Two contacts with one address: the first in the list keeps it.
        if (!m_place.contains(trimmed))
            m_place.insert(trimmed, qsizetype(m_ordered.size()));
        m_ordered.emplace_back(trimmed, id);
    }
}

QStringList ContactMatch::senderAddresses(const QString& line)
{
    const qsizetype end = line.indexOf(QLatin1String("\r\nSubj:"));
    const QString sender = end < 0 ? line : line.left(end);
    QStringList addresses;
    for (const QString& part : sender.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype open = part.lastIndexOf(QLatin1Char('<'));
        const qsizetype close = open < 0 ? -1 : part.indexOf(QLatin1Char('>'), open + 1);
        if (close > open + 1) {
            addresses << part.mid(open + 1, close - open - 1).trimmed();
            continue;
        }
        const QString bare = part.trimmed();
        if (bare.contains(QLatin1Char('@')) && !bare.contains(QLatin1Char(' ')))
            addresses << bare;
    }
    return addresses;
}

qint64 ContactMatch::contactFor(const QString& line) const
{
    const QStringList addresses = senderAddresses(line);
    if (!addresses.isEmpty()) {
        qsizetype best = -1;
        for (const QString& address : addresses) {
            const auto it = m_place.constFind(address);
            if (it != m_place.cend() && (best < 0 || *it < best))
                best = *it;
        }
        return best < 0 ? 0 : m_ordered[size_t(best)].second;
    }
    for (const auto& [address, id] : m_ordered) {
        if (line.contains(address, Qt::CaseSensitive))
            return id;
    }
    return 0;
}

} // namespace zarno::mail

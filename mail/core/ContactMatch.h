#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zarno::mail {

// Which contact a mailbox line ("sender\r\nSubj:subject") comes from. The
// contacts' addresses are trimmed once and kept in a hash, so a view over
// many thousands of messages costs a look-up or two a line: a line whose
// sender names an address (between "<" and ">", or bare) is matched by that
// address alone, the contact first in the list winning when the sender names
// several. Only a line whose sender names no address is searched for any
// contact address it contains. Letter case counts, as the addresses are
// kept in lower case.
class ContactMatch {
public:
    ContactMatch() = default;
    explicit ContactMatch(const std::vector<std::pair<QString, qint64>>& addresses);

    // The contact id, or 0 without a match.
    qint64 contactFor(const QString& line) const;
    bool isEmpty() const { return m_ordered.empty(); }

    // The addresses a mailbox line's sender names, in the order written.
    static QStringList senderAddresses(const QString& line);

private:
    std::vector<std::pair<QString, qint64>> m_ordered;
    // Address → its place in the list.
    QHash<QString, qsizetype> m_place;
};

} // namespace zarno::mail

#include "contacts/ContactStore.h"

#include "platform/VbFormat.h"

namespace zarno::contacts {

namespace {

QString quoted(const QString& column)
{
    return u'"' + column + u'"';
}

QVariant isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

std::optional<QDate> dateOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return QDate::fromString(value.toString(), Qt::ISODate);
}

// The column each search field looks in: the field's own name, as the
// chooser shows it.
QString searchColumn(SearchField field)
{
    return searchFieldNames()[size_t(field)];
}

// Never-contacted contacts count as the longest ago.
QString sortClause(ContactSort sort)
{
    switch (sort) {
    case ContactSort::FullName:
        return QStringLiteral("Name COLLATE NOCASE");
    case ContactSort::Left:
        return QStringLiteral("LeftName COLLATE NOCASE");
    case ContactSort::Right:
        return QStringLiteral("RightName COLLATE NOCASE");
    // Fewer days since is a later date: the stored date sorts the same way
    // without computing the days of every row.
    case ContactSort::DaysAsc:
        return QStringLiteral("\"Last contact date\" IS NULL, \"Last contact date\" DESC");
    case ContactSort::DaysDesc:
        return QStringLiteral("\"Last contact date\" IS NOT NULL, \"Last contact date\" ASC");
    }
    return QStringLiteral("Name COLLATE NOCASE");
}

const QString kU = QStringLiteral(":u");
const QString kId = QStringLiteral(":id");

} // namespace

const std::array<QString, kContactTextCount>& contactTextColumns()
{
    static const std::array<QString, kContactTextCount> columns{
        QStringLiteral("Name"),
        QStringLiteral("Home phone"),
        QStringLiteral("Cell phone"),
        QStringLiteral("Email"),
        QStringLiteral("Home address"),
        QStringLiteral("Home city"),
        QStringLiteral("Home state"),
        QStringLiteral("Home ZIP"),
        QStringLiteral("Home country"),
        QStringLiteral("Company"),
        QStringLiteral("Business phone"),
        QStringLiteral("Business Cell phone"),
        QStringLiteral("Fax"),
        QStringLiteral("Pager"),
        QStringLiteral("Business Email"),
        QStringLiteral("Department"),
        QStringLiteral("Office"),
        QStringLiteral("Job title"),
        QStringLiteral("Business address"),
        QStringLiteral("Business city"),
        QStringLiteral("Business state"),
        QStringLiteral("Business ZIP"),
        QStringLiteral("Business country"),
    };
    return columns;
}

const std::array<int, kContactTextCount>& contactTextLengths()
{
    static const std::array<int, kContactTextCount> lengths{
        50, 20, 20,  255, 255, 20, 20,  10, 20, 50, 20, 20,
        20, 20, 255, 20,  20,  20, 255, 20, 20, 10, 10,
    };
    return lengths;
}

const std::array<QString, kSearchFieldCount>& searchFieldNames()
{
    static const std::array<QString, kSearchFieldCount> names{
        QStringLiteral("Name"),          QStringLiteral("Last contact"),
        QStringLiteral("Company"),       QStringLiteral("Home address"),
        QStringLiteral("Home city"),     QStringLiteral("Home state"),
        QStringLiteral("Home ZIP"),      QStringLiteral("Home country"),
        QStringLiteral("Job title"),     QStringLiteral("Department"),
        QStringLiteral("Office"),        QStringLiteral("Business address"),
        QStringLiteral("Business city"), QStringLiteral("Business state"),
        QStringLiteral("Business ZIP"),  QStringLiteral("Business country"),
    };
    return names;
}

std::vector<ContactListRow> ContactStore::list(qint64 userID, const ContactListQuery& query)
{
    // The condition and the order come from the fixed tables above; the
    // typed text only ever reaches the engine as a bound value.
    QString condition;
    db::Params params{{kU, userID}};
    if (query.text.trimmed().isEmpty()) {
        condition = query.field == SearchField::LastContact ? QStringLiteral("DaysSince IS NULL")
                                                            : QStringLiteral("Name <> ''");
    } else if (query.field == SearchField::LastContact) {
        const bool ahead = query.text.startsWith(u'+');
        const double n = vb::val(query.text);
        condition = ahead ? QStringLiteral("DaysSince <= :n") : QStringLiteral("DaysSince >= :n");
        params.emplace_back(QStringLiteral(":n"), ahead ? -n : n);
    } else {
        condition = QStringLiteral("vb_like(%1, :p)").arg(quoted(searchColumn(query.field)));
        params.emplace_back(QStringLiteral(":p"), QString(u'*' + query.text + u'*'));
    }
    QString order = sortClause(query.sort);
    if (query.showCompany) {
        condition += QStringLiteral(" AND Company > ''");
        order = QStringLiteral("Company COLLATE NOCASE, ") + order;
    }
    db::Statement select =
        m_db.prepare(QStringLiteral("SELECT ContactID, Name, Company, Daycount FROM \"Contacts Q\" "
                                    "WHERE UserLink = :u AND %1 ORDER BY %2, ContactID")
                         .arg(condition, order));
    select.bindAll(params);
    std::vector<ContactListRow> rows;
    while (select.next())
        rows.push_back({select.value(0).toLongLong(), select.value(1).toString(),
                        select.value(2).toString(), select.value(3)});
    return rows;
}

std::optional<Contact> ContactStore::contact(qint64 userID, qint64 contactID)
{
    db::Statement select = m_db.prepare(
        QStringLiteral("SELECT * FROM Contacts WHERE ContactID = :id AND UserLink = :u"));
    select.bindAll({{kId, contactID}, {kU, userID}});
    if (!select.next())
        return std::nullopt;
    Contact contact;
    contact.ContactID = select.int64(QStringLiteral("ContactID"));
    contact.UserLink = select.int64(QStringLiteral("UserLink"));
    for (int i = 0; i < kContactTextCount; ++i)
        contact.texts[size_t(i)] = select.text(contactTextColumns()[size_t(i)]);
    contact.LastContactDate = dateOf(select.value(QStringLiteral("Last contact date")));
    return contact;
}

qint64 ContactStore::insertContact(qint64 userID, const Contact& contact)
{
    QStringList columns{QStringLiteral("UserLink")};
    QStringList values{kU};
    db::Params params{{kU, userID}};
    for (int i = 0; i < kContactTextCount; ++i) {
        columns.append(quoted(contactTextColumns()[size_t(i)]));
        values.append(QStringLiteral(":t%1").arg(i));
        // A box never read back as Null: empty texts stay empty texts.
        params.emplace_back(values.last(), contact.texts[size_t(i)].isNull()
                                               ? QStringLiteral("")
                                               : contact.texts[size_t(i)]);
    }
    m_db.exec(QStringLiteral("INSERT INTO Contacts (%1) VALUES (%2)")
                  .arg(columns.join(u','), values.join(u',')),
              params);
    return m_db.lastInsertId();
}

bool ContactStore::updateContact(qint64 userID, const Contact& contact)
{
    QStringList sets;
    db::Params params{{kId, contact.ContactID}, {kU, userID}};
    for (int i = 0; i < kContactTextCount; ++i) {
        const QString name = QStringLiteral(":t%1").arg(i);
        sets.append(quoted(contactTextColumns()[size_t(i)]) + QStringLiteral(" = ") + name);
        params.emplace_back(name, contact.texts[size_t(i)].isNull() ? QStringLiteral("")
                                                                    : contact.texts[size_t(i)]);
    }
    return m_db.exec(
               QStringLiteral("UPDATE Contacts SET %1 WHERE ContactID = :id AND UserLink = :u")
                   .arg(sets.join(u',')),
               params) > 0;
}

bool ContactStore::deleteContact(qint64 userID, qint64 contactID)
{
    return m_db.exec(QStringLiteral("DELETE FROM Contacts WHERE ContactID = :id AND UserLink = :u"),
                     {{kId, contactID}, {kU, userID}}) > 0;
}

std::vector<std::pair<QString, qint64>> ContactStore::emailsAndIds(qint64 userID)
{
    db::Statement select = m_db.prepare(QStringLiteral(
        "SELECT Email, ContactID FROM Contacts WHERE UserLink = :u ORDER BY ContactID"));
    select.bind(kU, userID);
    std::vector<std::pair<QString, qint64>> pairs;
    while (select.next())
        pairs.emplace_back(select.value(0).toString(), select.value(1).toLongLong());
    return pairs;
}

qint64 ContactStore::contactIdByEmail(qint64 userID, const QString& address)
{
    // Compared here rather than in SQL: the engine folds the case of ASCII
    // letters only.
    for (const auto& [email, id] : emailsAndIds(userID)) {
        if (email.compare(address, Qt::CaseInsensitive) == 0)
            return id;
    }
    return 0;
}

bool ContactStore::ownsContact(qint64 userID, qint64 contactID)
{
    return !m_db.scalar(QStringLiteral(
                            "SELECT 1 FROM Contacts WHERE ContactID = :id AND UserLink = :u"),
                        {{kId, contactID}, {kU, userID}})
                .isNull();
}

qint64 ContactStore::noteContact(qint64 userID, qint64 historyID)
{
    return m_db
        .scalar(QStringLiteral("SELECT h.ContactLink FROM \"Contact history\" h "
                               "JOIN Contacts c ON c.ContactID = h.ContactLink "
                               "WHERE h.ContactHistoryID = :id AND c.UserLink = :u"),
                {{kId, historyID}, {kU, userID}})
        .toLongLong();
}

std::vector<HistoryNote> ContactStore::history(qint64 userID, qint64 contactID)
{
    db::Statement select = m_db.prepare(QStringLiteral(
        "SELECT h.* FROM \"Contact history Q\" h JOIN Contacts c ON c.ContactID = h.ContactLink "
        "WHERE h.ContactLink = :id AND c.UserLink = :u "
        "ORDER BY h.\"Contact date\" DESC, h.ContactHistoryID DESC"));
    select.bindAll({{kId, contactID}, {kU, userID}});
    std::vector<HistoryNote> notes;
    while (select.next()) {
        HistoryNote note;
        note.ContactHistoryID = select.int64(QStringLiteral("ContactHistoryID"));
        note.ContactLink = select.int64(QStringLiteral("ContactLink"));
        note.ContactDate = *dateOf(select.value(QStringLiteral("Contact date")));
        if (!select.isNull(QStringLiteral("Memo")))
            note.Memo = select.text(QStringLiteral("Memo"));
        notes.push_back(std::move(note));
    }
    return notes;
}

std::optional<HistoryNote> ContactStore::note(qint64 userID, qint64 historyID)
{
    const qint64 contactID = noteContact(userID, historyID);
    if (contactID == 0)
        return std::nullopt;
    for (HistoryNote& note : history(userID, contactID)) {
        if (note.ContactHistoryID == historyID)
            return std::move(note);
    }
    return std::nullopt;
}

qint64 ContactStore::addNote(qint64 userID, qint64 contactID, const QDate& date,
                             const std::optional<QString>& memo)
{
    db::Transaction transaction(m_db);
    if (!ownsContact(userID, contactID))
        return 0;
    m_db.exec(
        QStringLiteral("INSERT INTO \"Contact history\" (ContactLink, \"Contact date\", Memo) "
                       "VALUES (:c, :d, :m)"),
        {{QStringLiteral(":c"), contactID},
         {QStringLiteral(":d"), isoDate(date)},
         {QStringLiteral(":m"), memo ? QVariant(*memo) : QVariant()}});
    const qint64 id = m_db.lastInsertId();
    refreshLastContactDate(contactID);
    transaction.commit();
    return id;
}

bool ContactStore::saveNote(qint64 userID, qint64 historyID, const QDate& date, const QString& memo)
{
    db::Transaction transaction(m_db);
    const qint64 contactID = noteContact(userID, historyID);
    if (contactID == 0)
        return false;
    m_db.exec(
        QStringLiteral("UPDATE \"Contact history\" SET \"Contact date\" = :d, Memo = :m "
                       "WHERE ContactHistoryID = :id"),
        {{QStringLiteral(":d"), isoDate(date)}, {QStringLiteral(":m"), memo}, {kId, historyID}});
    refreshLastContactDate(contactID);
    transaction.commit();
    return true;
}

bool ContactStore::deleteNote(qint64 userID, qint64 historyID)
{
    db::Transaction transaction(m_db);
    const qint64 contactID = noteContact(userID, historyID);
    if (contactID == 0)
        return false;
    m_db.exec(QStringLiteral("DELETE FROM \"Contact history\" WHERE ContactHistoryID = :id"),
              {{kId, historyID}});
    refreshLastContactDate(contactID);
    transaction.commit();
    return true;
}

std::optional<QDate> ContactStore::latestNoteDate(qint64 contactID)
{
    // The same as the contact's row of "Last contact date Q", read through the
    // index rather than the grouping of every note.
    return dateOf(
        m_db.scalar(QStringLiteral("SELECT max(\"Contact date\") FROM \"Contact history\" "
                                   "WHERE ContactLink = :id"),
                    {{kId, contactID}}));
}

void ContactStore::refreshLastContactDate(qint64 contactID)
{
    const std::optional<QDate> latest = latestNoteDate(contactID);
    m_db.exec(
        QStringLiteral("UPDATE Contacts SET \"Last contact date\" = :d WHERE ContactID = :id"),
        {{QStringLiteral(":d"), latest ? isoDate(*latest) : QVariant()}, {kId, contactID}});
}

} // namespace zarno::contacts

#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace zarno::contacts {

inline constexpr int kContactTextCount = 23;

// The 23 text columns in the order of the record window's boxes 0 to 22.
const std::array<QString, kContactTextCount>& contactTextColumns();
// The longest text each box takes, in the same order.
const std::array<int, kContactTextCount>& contactTextLengths();

struct Contact {
    qint64 ContactID = 0; // 0 = not stored yet
    qint64 UserLink = 0;
    std::array<QString, kContactTextCount> texts;
    std::optional<QDate> LastContactDate; // empty = never contacted

    const QString& name() const { return texts[0]; }
};

// One row of the contact list: the key, the texts shown and the age of the
// last contact (the text "Never contacted" or a whole number of days).
struct ContactListRow {
    qint64 ContactID = 0;
    QString Name;
    QString Company;
    QVariant Daycount;
};

// The list's search fields, in the order of its field chooser.
enum class SearchField {
    Name,
    LastContact,
    Company,
    HomeAddress,
    HomeCity,
    HomeState,
    HomeZip,
    HomeCountry,
    JobTitle,
    Department,
    Office,
    BusinessAddress,
    BusinessCity,
    BusinessState,
    BusinessZip,
    BusinessCountry,
};
inline constexpr int kSearchFieldCount = 16;
// The chooser's entry texts, in SearchField order.
const std::array<QString, kSearchFieldCount>& searchFieldNames();

enum class ContactSort { FullName, Left, Right, DaysAsc, DaysDesc };

struct ContactListQuery {
    SearchField field = SearchField::Name;
    QString text; // as typed
    ContactSort sort = ContactSort::FullName;
    // List only contacts with a company, grouped by it.
    bool showCompany = false;
};

struct HistoryNote {
    qint64 ContactHistoryID = 0;
    qint64 ContactLink = 0;
    QDate ContactDate;
    std::optional<QString> Memo; // empty = none stored
};

// The SQL of the address book. Reads and writes by key carry the user and
// touch nothing of another user's. Every method throws db::DbError when the
// engine fails.
class ContactStore {
public:
    explicit ContactStore(db::Database& db) : m_db(db) {}

    std::vector<ContactListRow> list(qint64 userID, const ContactListQuery& query);

    std::optional<Contact> contact(qint64 userID, qint64 contactID);
    // Stores a new contact of the user; its key.
    qint64 insertContact(qint64 userID, const Contact& contact);
    // Writes the texts; false when the user has no such contact.
    bool updateContact(qint64 userID, const Contact& contact);
    // Deletes the contact and its notes; false when there was none.
    bool deleteContact(qint64 userID, qint64 contactID);

    // For mail and the tray: the user's (Email, ContactID) pairs in
    // ContactID order.
    std::vector<std::pair<QString, qint64>> emailsAndIds(qint64 userID);
    // The first of the user's contacts whose Email equals the address,
    // letter case ignored; 0 when none.
    qint64 contactIdByEmail(qint64 userID, const QString& address);

    // The contact's notes, newest first; none for another user's contact.
    std::vector<HistoryNote> history(qint64 userID, qint64 contactID);
    std::optional<HistoryNote> note(qint64 userID, qint64 historyID);
    // Each of these changes the note and the contact's last contact date in
    // one transaction. addNote gives the new key, or 0 when the contact is
    // not the user's; the others false when the note is not the user's.
    qint64 addNote(qint64 userID, qint64 contactID, const QDate& date,
                   const std::optional<QString>& memo);
    bool saveNote(qint64 userID, qint64 historyID, const QDate& date, const QString& memo);
    bool deleteNote(qint64 userID, qint64 historyID);

    // The latest date of the contact's notes, or nothing.
    std::optional<QDate> latestNoteDate(qint64 contactID);

private:
    bool ownsContact(qint64 userID, qint64 contactID);
    qint64 noteContact(qint64 userID, qint64 historyID);
    void refreshLastContactDate(qint64 contactID);

    db::Database& m_db;
};

} // namespace zarno::contacts

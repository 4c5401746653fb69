#pragma once

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace zarno::documents {

// The tables of one grouped list: its groups and the items filed in them.
// The names are the schema's own, never outside text.
struct ListTables {
    QString groupTable;
    QString groupKey;
    QString groupName;
    QString itemTable;
    QString itemKey;
    QString itemName;
    QString itemGroup;
    QString itemExtra; // a column shown beside the name; empty when none
};
const ListTables& documentTables();
const ListTables& webTables();

struct GroupRow {
    qint64 id = 0;
    QString name;
    QVariant expanded; // Null stays collapsed
};

struct ItemRow {
    qint64 id = 0;
    QString name;
    qint64 group = 0;
    QString extra;
};

// A read that failed at its query or while stepping through the rows; the
// rows read before a failed step are kept.
template <class Row> struct ReadResult {
    enum Failure { None, Query, Step };
    std::vector<Row> rows;
    Failure failure = None;
    int number = 0;
    QString description;
};

// SQL of a grouped list. Writes throw db::DbError.
class GroupedListStore {
public:
    GroupedListStore(db::Database& db, const ListTables& tables) : m_db(db), m_t(tables) {}

    // The user's listed groups (GroupType 0) by name.
    ReadResult<GroupRow> groups(qint64 user);
    // The user's items of one group (0 = ungrouped) by name.
    ReadResult<ItemRow> items(qint64 user, qint64 group);

    // The group's Expanded; no value when the group does not exist.
    std::optional<QVariant> expanded(qint64 group);
    void setExpanded(qint64 group, bool expanded);

    qint64 addGroup(qint64 user, const QString& name);
    // False when the record does not exist.
    bool renameGroup(qint64 group, const QString& name);
    bool renameItem(qint64 item, const QString& name);
    bool groupExists(qint64 group);
    bool itemExists(qint64 item);
    bool deleteItem(qint64 item);
    bool setItemGroup(qint64 item, qint64 group);
    // Deletes the group and files its members as ungrouped, both or neither.
    void deleteGroup(qint64 group);

private:
    db::Database& m_db;
    const ListTables& m_t;
};

} // namespace zarno::documents

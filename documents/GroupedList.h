#pragma once

#include "documents/GroupedListStore.h"
#include "documents/ListGrid.h"

#include <QObject>

#include <functional>

class QLineEdit;

namespace zarno::documents {

// The fixed texts of one grouped list's failures.
struct GroupedListMessages {
    QString groupsFailed;
    QString groupNameFailed;
    QString groupItemsFailed;
    QString groupingFailed;
    QString ungroupedFailed;
    QString ungroupedStepFailed;
    QString toggleReadFailed;
    QString toggleMissing;
    QString toggleUpdateFailed;
    QString groupRenameReadFailed;
    QString groupRenameFailed;
};

// A list of the user's items under their collapsible groups: group rows in
// bold on yellow with their items indented under them while expanded, the
// ungrouped items after them and a trailing row last. The grid, the rename
// box and the row marker are the window's; this keeps their behaviour.
class GroupedList : public QObject {
    Q_OBJECT
public:
    enum class RowKind { Item, Group, Trailing };

    // Grid columns.
    enum Column {
        KeyCol = 0,
        NameCol = 1,
        GroupKeyCol = 2,
        ExpandedCol = 3,
        ItemGroupCol = 4,
        ExtraCol = 5
    };

    static constexpr int kRowHeightTwips = 350;
    static constexpr int kNameWidthTwips = 3000;
    static constexpr int kRenameMaxLength = 30;
    static inline const QString kIndent = QStringLiteral("          ");

    GroupedList(ListGrid* grid, QLineEdit* renameBox, QWidget* marker, const ListTables& tables,
                GroupedListMessages messages, QObject* parent = nullptr);

    ListGrid* grid() const { return m_grid; }
    QLineEdit* renameBox() const { return m_renameBox; }
    QWidget* marker() const { return m_marker; }
    const ListTables& tables() const { return m_tables; }
    bool loading() const { return m_loading; }

    // Rebuilds the grid from the database and selects the row of the key
    // (0: row 0, then noKey runs). The caller runs its selection handler.
    void load(qint64 user, qint64 reselectKey, const std::function<void()>& noKey);
    // Empties the grid, as after a logout.
    void clear();

    RowKind rowKind(int row) const;
    qint64 rowKey(int row) const;
    // The group of the selected row: an item's group, a group row's own key,
    // 0 otherwise.
    qint64 selectedGroup() const;

    // Toggles the selected group, or opens it when force is set; reload
    // rebuilds the list. False when no group was selected or found.
    bool collapseExpand(bool force, const std::function<void()>& reload);

    // The marker strip under the selected row.
    void placeMarker();
    // A scroll hides the rename box and keeps the marker under the row.
    void scrolled();

    // Opens the rename box over the selected row, its text selected.
    void showRenameBox();
    // Writes the typed group name on the row and stores it; a vanished group
    // stores nothing and says nothing.
    void storeGroupName(int row, const QString& typed);
    // The name cell of an item row: indented inside a group.
    void setItemName(int row, const QString& typed);

private:
    // One row of a load, filled into the grid once all are read.
    struct PendingRow {
        const GroupRow* group = nullptr;
        ItemRow item;
        bool indented = false;
    };
    void fillRows(const std::vector<PendingRow>& rows);

    ListGrid* m_grid;
    QLineEdit* m_renameBox;
    QWidget* m_marker;
    const ListTables& m_tables;
    GroupedListMessages m_messages;
    bool m_loading = false;
};

} // namespace zarno::documents

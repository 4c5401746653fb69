#include "documents/GroupedList.h"

#include "core/DatabaseConnection.h"
#include "core/SharedRoutines.h"
#include "documents/WebRules.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QLineEdit>

#include <cmath>

namespace zarno::documents {

namespace {

bool isTrue(const QVariant& value)
{
    return !value.isNull() && value.toLongLong() != 0;
}

int pixelsY(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}

} // namespace

GroupedList::GroupedList(ListGrid* grid, QLineEdit* renameBox, QWidget* marker,
                         const ListTables& tables, GroupedListMessages messages, QObject* parent)
    : QObject(parent), m_grid(grid), m_renameBox(renameBox), m_marker(marker), m_tables(tables),
      m_messages(std::move(messages))
{
    m_renameBox->setMaxLength(kRenameMaxLength);
    m_renameBox->hide();
    m_marker->hide();
    clear();
}

void GroupedList::clear()
{
    m_loading = true;
    m_grid->setRows(0);
    m_grid->setCols(m_tables.itemExtra.isEmpty() ? 5 : 6);
    m_grid->verticalHeader()->setMinimumSectionSize(pixelsY(kRowHeightTwips));
    m_grid->verticalHeader()->setDefaultSectionSize(pixelsY(kRowHeightTwips));
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setColWidthTwips(c, c == NameCol ? kNameWidthTwips : 0);
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setColumnHidden(c, c != NameCol);
    m_loading = false;
    m_marker->hide();
    m_renameBox->hide();
}

void GroupedList::fillRows(const std::vector<PendingRow>& rows)
{
    // Rows are added in one step: growing the grid a row at a time costs
    // the whole grid each time.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRows(int(rows.size()) + 1);
    int r = 0;
    for (const PendingRow& row : rows) {
        if (row.group) {
            m_grid->setCellBackColor(r, NameCol, QColor(255, 255, 0));
            m_grid->setCellFontBold(r, NameCol, true);
            m_grid->setTextMatrix(r, NameCol, row.group->name);
            m_grid->setTextMatrix(r, GroupKeyCol, QString::number(row.group->id));
            m_grid->setTextMatrix(r, ExpandedCol,
                                  isTrue(row.group->expanded) ? QStringLiteral("True")
                                                              : QStringLiteral("False"));
        } else {
            m_grid->setTextMatrix(r, KeyCol, QString::number(row.item.id));
            m_grid->setTextMatrix(r, NameCol,
                                  row.indented ? kIndent + row.item.name : row.item.name);
            m_grid->setTextMatrix(r, ItemGroupCol, QString::number(row.item.group));
            if (!m_tables.itemExtra.isEmpty())
                m_grid->setTextMatrix(r, ExtraCol, row.item.extra);
        }
        ++r;
    }
    m_grid->setUpdatesEnabled(true);
}

void GroupedList::load(qint64 user, qint64 reselectKey, const std::function<void()>& noKey)
{
    clear();
    m_loading = true;
    GroupedListStore store(core::database(), m_tables);
    std::vector<PendingRow> rows;

    // The groups are read whole before any item query runs; a collapsed
    // group costs no query.
    const ReadResult<GroupRow> groups = store.groups(user);
    if (groups.failure == ReadResult<GroupRow>::Query)
        core::SubShowError(groups.number, groups.description, m_messages.groupsFailed);
    else if (groups.failure == ReadResult<GroupRow>::Step)
        core::SubShowError(groups.number, groups.description, m_messages.groupNameFailed);
    if (groups.failure != ReadResult<GroupRow>::Query) {
        for (const GroupRow& group : groups.rows) {
            rows.push_back(PendingRow{&group, {}, false});
            if (!isTrue(group.expanded))
                continue;
            const ReadResult<ItemRow> items = store.items(user, group.id);
            if (items.failure == ReadResult<ItemRow>::Query) {
                core::SubShowError(items.number, items.description, m_messages.groupItemsFailed);
                continue;
            }
            for (const ItemRow& item : items.rows)
                rows.push_back(PendingRow{nullptr, item, true});
            if (items.failure == ReadResult<ItemRow>::Step)
                core::SubShowError(items.number, items.description, m_messages.groupingFailed);
        }
    }

    const ReadResult<ItemRow> ungrouped = store.items(user, 0);
    if (ungrouped.failure == ReadResult<ItemRow>::Query) {
        core::SubShowError(ungrouped.number, ungrouped.description, m_messages.ungroupedFailed);
    } else {
        for (const ItemRow& item : ungrouped.rows)
            rows.push_back(PendingRow{nullptr, item, false});
        if (ungrouped.failure == ReadResult<ItemRow>::Step)
            core::SubShowError(ungrouped.number, ungrouped.description,
                               m_messages.ungroupedStepFailed);
    }

    // The trailing row comes with the others.
    fillRows(rows);
    m_loading = false;
    const int trailing = m_grid->rows() - 1;
    m_grid->setTextMatrix(trailing, KeyCol, QStringLiteral("-1"));

    if (reselectKey > 0) {
        core::SubSelectGridRow(*m_grid, KeyCol, reselectKey, NameCol, NameCol, true, false);
    } else {
        m_grid->setTopRow(0);
        m_grid->setRow(0);
        m_grid->setCol(NameCol);
        m_grid->setRowSel(0);
        m_grid->setColSel(NameCol);
        if (noKey)
            noKey();
    }
}

GroupedList::RowKind GroupedList::rowKind(int row) const
{
    if (cellNumber(m_grid->textMatrix(row, KeyCol)) > 0)
        return RowKind::Item;
    if (cellNumber(m_grid->textMatrix(row, KeyCol)) == 0 &&
        cellNumber(m_grid->textMatrix(row, GroupKeyCol)) > 0)
        return RowKind::Group;
    return RowKind::Trailing;
}

qint64 GroupedList::rowKey(int row) const
{
    return qint64(std::llround(cellNumber(m_grid->textMatrix(row, KeyCol))));
}

qint64 GroupedList::selectedGroup() const
{
    // Group keys are whole 64-bit numbers, as the tables keep them.
    const int row = m_grid->row();
    if (row < 0 || m_grid->rows() < 1)
        return 0;
    const double key = cellNumber(m_grid->textMatrix(row, KeyCol));
    const double itemGroup = cellNumber(m_grid->textMatrix(row, ItemGroupCol));
    const double groupKey = cellNumber(m_grid->textMatrix(row, GroupKeyCol));
    if (key > 0 && itemGroup > 0)
        return qint64(std::llround(itemGroup));
    if (key == 0 && groupKey > 0)
        return qint64(std::llround(groupKey));
    return 0;
}

bool GroupedList::collapseExpand(bool force, const std::function<void()>& reload)
{
    const qint64 group = selectedGroup();
    if (group == 0)
        return false;
    GroupedListStore store(core::database(), m_tables);
    std::optional<QVariant> expanded;
    try {
        expanded = store.expanded(group);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), m_messages.toggleReadFailed);
        return false;
    }
    if (!expanded) {
        core::SubShowError(5513, QStringLiteral("Data read error"), m_messages.toggleMissing);
        return false;
    }
    try {
        // A Null state is left as it is unless the group is forced open.
        if (force)
            store.setExpanded(group, true);
        else if (!expanded->isNull())
            store.setExpanded(group, !isTrue(*expanded));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), m_messages.toggleUpdateFailed);
    }
    reload();
    core::SubSelectGridRow(*m_grid, GroupKeyCol, group, NameCol, NameCol, false, true);
    return true;
}

void GroupedList::placeMarker()
{
    const int row = m_grid->row();
    if (row < 0 || m_grid->rows() < 1) {
        m_marker->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, NameCol));
    const int top =
        m_grid->y() + m_grid->viewport()->y() + cell.top() + m_grid->rowHeight(0) - pixelsY(30);
    m_marker->setGeometry(m_grid->x() + twips::toPixels(50, twips::perPixelX()), top,
                          std::max(1, m_grid->width() - twips::toPixels(370, twips::perPixelX())),
                          m_marker->height() > 0 ? m_marker->height() : 3);
    m_marker->setVisible(cell.bottom() >= 0 && cell.top() < m_grid->viewport()->height());
    m_marker->raise();
}

void GroupedList::scrolled()
{
    m_renameBox->hide();
    if (m_grid->isVisible() && m_grid->rows() > 0)
        placeMarker();
}

void GroupedList::showRenameBox()
{
    const int row = m_grid->row();
    if (row < 0)
        return;
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, NameCol));
    const QString text = m_grid->textMatrix(row, NameCol).trimmed();
    m_renameBox->setGeometry(
        twips::toPixels(90, twips::perPixelX()), m_grid->y() + m_grid->viewport()->y() + cell.top(),
        twips::toPixels(3015, twips::perPixelX()), m_grid->verticalHeader()->minimumSectionSize());
    m_renameBox->setText(text);
    m_renameBox->setSelection(0, int(m_renameBox->text().size()));
    m_renameBox->show();
    m_renameBox->raise();
    m_renameBox->setFocus();
}

void GroupedList::setItemName(int row, const QString& typed)
{
    const bool grouped = cellNumber(m_grid->textMatrix(row, ItemGroupCol)) > 0;
    m_grid->setTextMatrix(row, NameCol, grouped ? kIndent + typed : typed.trimmed());
}

void GroupedList::storeGroupName(int row, const QString& typed)
{
    m_grid->setTextMatrix(row, NameCol, typed.trimmed());
    const qint64 group = qint64(std::llround(cellNumber(m_grid->textMatrix(row, GroupKeyCol))));
    GroupedListStore store(core::database(), m_tables);
    bool exists = false;
    try {
        exists = store.groupExists(group);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), m_messages.groupRenameReadFailed);
        return;
    }
    if (!exists)
        return;
    try {
        store.renameGroup(group, typed.trimmed());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), m_messages.groupRenameFailed);
    }
}

} // namespace zarno::documents

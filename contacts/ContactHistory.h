#pragma once

#include "contacts/ContactStore.h"
#include "core/ChildWindow.h"
#include "core/ContactHistoryEntry.h"
#include "platform/StoredTextEdit.h"

#include <vector>

class QDateEdit;
class QLabel;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::contacts {

// The dated notes of one contact. Every change copies the latest note date
// into the contact's last contact date, in the same transaction.
class ContactHistory : public core::ChildWindow, public core::ContactHistoryEntry {
    Q_OBJECT
public:
    explicit ContactHistory(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadHistory();
    void SubGetRecord(qint64 historyID);
    void SubAddHistoryRecord(const QString& dateText, const QString& memo) override;
    void SubSaveHistoryRecord();
    void Grid_SelChange();
    void Toolbar_ButtonClick(const QString& key);

    FlexGrid* grid() const { return m_grid; }
    QDateEdit* datePick() const { return m_datePick; }
    StoredTextEdit* memo() const { return m_memo; }
    Toolbar* toolbar() const { return m_toolbar; }
    // The note shown, 0 for none.
    qint64 shownNote() const { return m_shownID; }

private:
    void resetInputs();
    void deleteNote();
    void afterChange();
    void openRecord(bool business);

    FlexGrid* m_grid = nullptr;
    QDateEdit* m_datePick = nullptr;
    StoredTextEdit* m_memo = nullptr;
    Toolbar* m_toolbar = nullptr;
    bool m_loading = false;
    std::vector<HistoryNote> m_notes;
    qint64 m_shownID = 0;
};

} // namespace zarno::contacts

#include "contacts/ContactHistory.h"

#include "contacts/ContactRecP.h"
#include "contacts/Contacts.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/VbDate.h"
#include "platform/VbFormat.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace zarno::contacts {

namespace {

using namespace dialogs;

void showDbError(const db::DbError& e, const QString& message)
{
    core::SubShowError(e.number(), e.description(), message);
}

void bindErrorBox()
{
    msgBox(QStringLiteral("Error binding contact record!"), vbOKOnly + vbExclamation,
           QStringLiteral("Data access error"));
}

} // namespace

ContactHistory::ContactHistory(QWidget* parent)
    : ChildWindow(QStringLiteral("ContactHistory"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Contact history"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Add"), QStringLiteral("&Add   "), 1, false);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save "), 2, false);
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Del.   "), 3, false);
    m_toolbar->addPlaceholder();
    m_toolbar->addButton(QStringLiteral("Personal"), QStringLiteral("&Pers. "), 4, false);
    m_toolbar->addButton(QStringLiteral("Business"), QStringLiteral("Bus.    "), 5, false);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    layout->addWidget(m_toolbar);

    auto* body = new QHBoxLayout;
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setCols(2);
    m_grid->setRows(0);
    m_grid->setFixedRows(0);
    m_grid->setFixedCols(0);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFixedWidth(twips::toPixels(QSize(1530 + 330, 0)).width());
    connect(m_grid, &FlexGrid::selChange, this, &ContactHistory::Grid_SelChange);
    body->addWidget(m_grid);

    auto* note = new QVBoxLayout;
    auto* dateRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Contact date"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_datePick = new QDateEdit(this);
    m_datePick->setObjectName(QStringLiteral("DatePick"));
    m_datePick->setDisplayFormat(QStringLiteral("(ddd) MMM/dd/yyyy"));
    m_datePick->setCalendarPopup(true);
    dateRow->addWidget(label);
    dateRow->addWidget(m_datePick, 1);
    note->addLayout(dateRow);
    m_memo = new StoredTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    note->addWidget(m_memo, 1);
    body->addLayout(note, 1);
    layout->addLayout(body, 1);
}

void ContactHistory::Form_Load()
{
    SubLoadHistory();
}

void ContactHistory::resetInputs()
{
    m_memo->clear();
    m_memo->setEnabled(false);
    m_datePick->setDate(Clock::instance().today());
    m_shownID = 0;
}

void ContactHistory::SubLoadHistory()
{
    auto& g = core::app();
    m_loading = true;
    m_grid->clearRows();
    m_grid->setRows(0);
    m_grid->setColWidthTwips(0, 0);
    m_grid->setColWidthTwips(1, 1530);
    resetInputs();
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f3f"), 0, 0);
    try {
        m_notes = ContactStore(core::database()).history(g.gCurrentUserID, g.gCurrentContactID);
    } catch (const db::DbError& e) {
        m_notes.clear();
        showDbError(e, QStringLiteral("Error loading contact history data!"));
        m_loading = false;
        return;
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2f3f"), 0, 0);
    if (m_notes.empty()) {
        m_loading = false;
        return;
    }
    m_grid->setRows(int(m_notes.size()));
    for (int r = 0; r < int(m_notes.size()); ++r) {
        const HistoryNote& n = m_notes[size_t(r)];
        m_grid->setTextMatrix(r, 0, QString::number(n.ContactHistoryID));
        m_grid->setTextMatrix(r, 1, vb::format(n.ContactDate, QStringLiteral("ddd-dd-mmm-yy")));
        if (QTableWidgetItem* item = m_grid->item(r, 1))
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The note last picked, when it is one of this contact's; else the first.
    const bool ownNote = std::any_of(m_notes.begin(), m_notes.end(), [&](const HistoryNote& n) {
        return n.ContactHistoryID == g.gCurrentHistoryID;
    });
    if (ownNote) {
        core::SubSelectGridRow(*m_grid, 0, g.gCurrentHistoryID, 1, 1, true, false);
        SubGetRecord(g.gCurrentHistoryID);
    } else {
        core::SubSelectGridRow(*m_grid, 0, 0, 1, 1, false, false);
        SubGetRecord(m_notes.front().ContactHistoryID);
    }
    m_loading = false;
}

void ContactHistory::SubGetRecord(qint64 historyID)
{
    m_memo->setEnabled(false);
    const auto found = std::find_if(m_notes.begin(), m_notes.end(), [&](const HistoryNote& n) {
        return n.ContactHistoryID == historyID;
    });
    if (found == m_notes.end()) {
        m_shownID = 0;
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2f3f"), 0, 0);
        msgBox(QStringLiteral("Error binding history record!"), vbOKOnly + vbExclamation,
               QStringLiteral("Data access error"));
        return;
    }
    m_datePick->setDate(found->ContactDate);
    m_memo->setStoredText(found->Memo.value_or(QString()));
    m_memo->setEnabled(true);
    m_memo->moveCursor(QTextCursor::End);
    // Save and Delete act on the note shown, and only then.
    m_shownID = historyID;
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2t3t"), 0, 0);
}

void ContactHistory::Grid_SelChange()
{
    if (m_loading || m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    core::app().gCurrentHistoryID = m_grid->textMatrix(m_grid->row(), 0).toLongLong();
    SubGetRecord(core::app().gCurrentHistoryID);
}

void ContactHistory::SubAddHistoryRecord(const QString& dateText, const QString& memo)
{
    auto& g = core::app();
    resetInputs();
    QDate date = m_datePick->date();
    if (!dateText.isEmpty()) {
        const vb::DateValue value = vb::parseDateText(dateText);
        date = value.hasDate ? value.date : QDate();
    }
    qint64 id = 0;
    try {
        if (!date.isValid())
            throw db::DbError(13, QStringLiteral("Type mismatch"));
        id = ContactStore(core::database())
                 .addNote(g.gCurrentUserID, g.gCurrentContactID, date,
                          memo.isEmpty() ? std::nullopt : std::optional<QString>(memo));
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error saving new contact history record!"));
        return;
    }
    if (id == 0) {
        bindErrorBox();
        return;
    }
    g.gCurrentHistoryID = id;
    SubLoadHistory();
    afterChange();
}

void ContactHistory::SubSaveHistoryRecord()
{
    auto& g = core::app();
    if (m_shownID == 0)
        return;
    try {
        if (!ContactStore(core::database())
                 .saveNote(g.gCurrentUserID, m_shownID, m_datePick->date(), m_memo->storedText())) {
            bindErrorBox();
            return;
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error saving contact history record!"));
        return;
    }
    g.gCurrentHistoryID = m_shownID;
    SubLoadHistory();
    afterChange();
}

void ContactHistory::deleteNote()
{
    auto& g = core::app();
    if (m_shownID == 0 || m_grid->row() < 0)
        return;
    if (msgBox(QStringLiteral("Delete ") + m_grid->textMatrix(m_grid->row(), 1),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete")) != vbYes)
        return;
    try {
        if (!ContactStore(core::database()).deleteNote(g.gCurrentUserID, m_shownID)) {
            bindErrorBox();
            return;
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error deleting contact history record!"));
        return;
    }
    g.gCurrentHistoryID = 0;
    SubLoadHistory();
    afterChange();
}

void ContactHistory::afterChange()
{
    // The list shows each contact's last contact date, which the change may
    // have moved: it is shown fresh, beside this window or later.
    if (auto* list = qobject_cast<Contacts*>(core::loadChild(QStringLiteral("Contacts"))))
        list->SubLoadList();
}

void ContactHistory::openRecord(bool business)
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("ContactRecP")), false, true);
    // The manager has unloaded this window: only the record window is used
    // from here on.
    if (auto* record =
            qobject_cast<ContactRecP*>(core::findChildWindow(QStringLiteral("ContactRecP")))) {
        if (business)
            record->SubShowBusiness();
        else
            record->SubShowPersonal();
    }
}

void ContactHistory::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Add"))
        SubAddHistoryRecord(QString(), QString());
    else if (key == QLatin1String("Save"))
        SubSaveHistoryRecord();
    else if (key == QLatin1String("Delete"))
        deleteNote();
    else if (key == QLatin1String("Personal"))
        openRecord(false);
    else if (key == QLatin1String("Business"))
        openRecord(true);
}

} // namespace zarno::contacts

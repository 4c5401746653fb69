// The user and what is due, read over the program's own connection.
#include "tray/ClickLabel.h"
#include "tray/DueLines.h"
#include "tray/EventsLine.h"
#include "tray/Popup.h"
#include "tray/PopupStore.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DatabaseLock.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"

#include <QApplication>
#include <QLabel>

namespace zarno::tray {

namespace {

void prepareList(FlexGrid* grid, std::initializer_list<int> widths)
{
    grid->setRows(0);
    grid->setCols(int(widths.size()));
    int col = 0;
    for (int width : widths) {
        grid->setColWidthTwips(col, width);
        grid->setColumnHidden(col, width == 0);
        ++col;
    }
}

void addListRow(FlexGrid* grid, const QStringList& cells)
{
    const int row = grid->rows();
    grid->setRows(row + 1);
    grid->setRow(row);
    for (int col = 0; col < cells.size() && col < grid->cols(); ++col)
        grid->setTextMatrix(row, col, cells[col]);
}

} // namespace

void Popup::SubGetUser()
{
    if (m_state.gCurrentUserID < 1)
        return;
    if (!m_db) {
        // Opened once for the run. The database is the main program's to
        // create: a missing file fails like a wrong key.
        try {
            auto lock = std::make_unique<DatabaseLock>(DatabaseLock::pathIn(m_setup.dataFolder));
            if (!lock->lockShared(DatabaseLock::Holder::TrayProgram))
                throw db::DbError(-1, QStringLiteral("The database is being compacted or backed up."));
            m_dbLock = std::move(lock);
            m_db = db::Database::open(m_setup.dataFolder + QStringLiteral("/ZARNO.mdb"),
                                      settings::databasePassword(), db::OpenOptions{});
            m_store = std::make_unique<PopupStore>(*m_db);
        } catch (const db::DbError& error) {
            if (m_dbLock)
                m_dbLock->abandon();
            m_dbLock.reset();
            SubShowErrorPanel(error.number(), error.description(),
                              QStringLiteral("Invalid password!"));
            endProgram(1);
            return;
        }
    }
    std::optional<UserRecord> user;
    try {
        user = m_store->user(m_state.gCurrentUserID, settings::scrambleKey());
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error loading user information!"));
        SubRemoveTrayIcon();
        endProgram(1);
        return;
    }
    // No such user: the panel keeps what it shows.
    if (!user)
        return;
    m_heading->setText(QStringLiteral("NVX info for ") + user->name);
    m_state.gMailInterval = user->mailInterval;
    m_state.gMailServer = user->mailServer;
    m_state.gMailUserName = user->mailUserName;
    if (user->mailPassword)
        m_state.gMailPassword = *user->mailPassword;
    m_state.gOnlyContactMail = user->onlyContactMail;
}

void Popup::SubGetEvents()
{
    if (m_state.gCurrentUserID < 1 || !m_store)
        return;
    m_state.notice.gEventsDueCount = 0;
    const qint64 user = m_state.gCurrentUserID;
    const QDateTime now = Clock::instance().now();

    std::optional<EventCursor> cursor;
    bool found = false;
    try {
        cursor.emplace(m_store->comingEvents(user, now));
        found = cursor->next();
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error checking event data!"));
        cursor.reset();
    }
    FlexGrid* events = m_grid[0];
    if (cursor && !found) {
        m_info[0]->setText(kNoEventsPlanned);
        events->setRows(0);
    } else if (cursor) {
        const ComingEvent first = cursor->current();
        const EventsLine line = eventsLine(first, now);
        m_info[0]->setText(line.text);
        if (line.next) {
            m_nextEventDate = line.next->date;
            m_nextEventRow = line.next->row;
        }
        prepareList(events, {kEventsListWidths[0], kEventsListWidths[1], kEventsListWidths[2],
                             kEventsListWidths[3], kEventsListWidths[4]});
        addListRow(events, eventsListRow(first));
        try {
            while (cursor->next())
                addListRow(events, eventsListRow(cursor->current()));
        } catch (const db::DbError& error) {
            SubShowErrorPanel(error.number(), error.description(),
                              QStringLiteral("Error loading event data!"));
        }
    }

    try {
        m_state.notice.gEventsDueCount = m_store->dueNoticeCount(user);
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error checking on planner notice!"));
    }
}

void Popup::SubGetTasks()
{
    if (m_state.gCurrentUserID < 1 || !m_store)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 user = m_state.gCurrentUserID;
    // Each count is its own step: a failing one leaves its part out and the
    // next goes on.
    QString line;
    const struct {
        TaskCount count;
        const char* suffix;
        const char* error;
    } steps[] = {{TaskCount::Pending, " pending (", "Error (1) loading Todo data!"},
                 {TaskCount::Today, " today), ", "Error (2) loading Todo data!"},
                 {TaskCount::Overdue, " overdue, ", "Error (3) loading Todo data!"}};
    for (const auto& step : steps) {
        try {
            line += countText(m_store->taskCount(step.count, user)) +
                    QLatin1String(step.suffix);
        } catch (const db::DbError& error) {
            SubShowErrorPanel(error.number(), error.description(),
                              QString::fromLatin1(step.error));
        }
    }
    m_info[1]->setText(line);

    FlexGrid* tasks = m_grid[1];
    tasks->clearContents();
    prepareList(tasks, {3400, 700});
    std::vector<IncompleteTask> rows;
    try {
        rows = m_store->incompleteTasks(user);
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error (3) loading Todo data!"));
    }
    for (const IncompleteTask& task : rows) {
        addListRow(tasks, {task.description});
        const int row = tasks->rows() - 1;
        tasks->setCol(1);
        const DueCell cell = dueCell(task.dueDays);
        if (cell.coloured) {
            tasks->setCellBackColor(row, 1, cell.back);
            tasks->setCellForeColor(row, 1, cell.fore);
        }
        tasks->setTextMatrix(row, 1, cell.text);
        if (QTableWidgetItem* item = tasks->item(row, 1))
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    QApplication::restoreOverrideCursor();
}

void Popup::SubGetAnniversary()
{
    if (m_state.gCurrentUserID < 1 || !m_store)
        return;
    if (m_state.notice.gAnniversaryState == 1)
        m_state.notice.gAnniversaryState = 0;
    FlexGrid* list = m_grid[3];
    list->clearContents();
    prepareList(list, {200, 800, 3300});
    std::vector<AnniversaryLine> rows;
    try {
        rows = m_store->dueAnniversaries(m_state.gCurrentUserID);
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error loading anniversary data!"));
        return;
    }
    m_info[3]->setGeometry(pixels(360, 960, 3495, 255));
    m_bell->hide();
    if (rows.empty()) {
        m_info[3]->setText(QStringLiteral("None"));
        return;
    }
    m_info[3]->setText(rows.front().description);
    if (m_state.notice.gAnniversaryState == 0)
        m_state.notice.gAnniversaryState = 1;
    for (const AnniversaryLine& row : rows)
        addListRow(list, {QString(), vb::format(row.displayDate, QStringLiteral("mm/dd/yy")),
                          row.description});
}

// The contact addresses and the mail check come with the tray's own mail
// reader; until then nobody has unread mail.
void Popup::SubLoadContacts() {}

void Popup::SubCheckNewMail() {}

} // namespace zarno::tray

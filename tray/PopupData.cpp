// The user and what is due, read over the program's own connection.
#include "tray/ClickLabel.h"
#include "tray/DueLines.h"
#include "tray/EventsLine.h"
#include "tray/MailList.h"
#include "tray/Popup.h"
#include "tray/PopupStore.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DatabaseLock.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"

#include "mail/core/MailSettings.h"
#include "mail/core/MailStore.h"

#include <QApplication>
#include <QHeaderView>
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
    m_state.gMailPort = user->mailPort;
    m_state.gMailSecurity = user->mailSecurity;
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

void Popup::SubLoadContacts()
{
    if (m_state.gCurrentUserID < 1 || !m_store)
        return;
    m_listing = mail::ContactMatch();
    std::optional<ContactCursor> contacts;
    try {
        contacts.emplace(m_store->contactAddresses(m_state.gCurrentUserID));
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error loading contact email references!"));
        return;
    }
    std::vector<std::pair<QString, qint64>> addresses;
    try {
        while (contacts->next()) {
            if (const std::optional<ContactAddress> address = contacts->current())
                addresses.emplace_back(address->email, address->contactID);
        }
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error reading contact record!"));
    }
    // The addresses read before a failing one still count.
    m_listing = mail::ContactMatch(addresses);
}

void Popup::SubCheckNewMail(bool abandonRunning)
{
    if (m_state.gCurrentUserID < 1)
        return;
    if (m_winsock.isRunning()) {
        if (!abandonRunning)
            return;
        abandonMailCheck();
    }
    FlexGrid* list = m_grid[2];
    list->clearContents();
    prepareList(list, {4100, 0, 0, 0});
    // Tall enough for the sender's line and the subject's.
    const int rowHeight = pixels(0, 0, 0, 450).height();
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    if (m_state.gMailServer.trimmed().isEmpty()) {
        m_state.gMailServer = QStringLiteral("unknown mail server!");
        return;
    }
    if (m_state.gOnlyContactMail) {
        m_mailDisplayType->setStyleSheet(QStringLiteral("color: #FF0000;"));
        m_mailDisplayType->setText(QStringLiteral("Contact filter = On"));
    } else {
        m_mailDisplayType->setStyleSheet(QStringLiteral("color: #000000;"));
        m_mailDisplayType->setText(QStringLiteral("Contact filter = Off"));
    }
    m_state.gPopState = 0;
    if (!m_store)
        return;
    QSet<QString> known;
    try {
        known = mail::MailStore(*m_db).knownIds(m_state.gCurrentUserID);
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error loading mail file!"));
        return;
    }
    const bool ticking = m_timer.isActive();
    m_timer.stop();
    m_mailUser = m_state.gCurrentUserID;
    m_mailWriteError = false;
    const mail::Pop3Account account = mail::pop3Account(m_state.gMailServer, m_state.gMailPort,
                                                  mail::Security(m_state.gMailSecurity),
                                                  m_state.gMailUserName, m_state.gMailPassword);
    m_winsock.startDownload(
        account, [known = std::move(known)](const QString& uid) { return known.contains(uid); });
    waitForMailServer();
    if (ticking && !m_ended)
        m_timer.start();
}

void Popup::SubViewMailFile()
{
    m_state.notice.gNewMailCount = 0;
    m_state.notice.gContactMailCount = 0;
    FlexGrid* list = m_grid[2];
    list->clearContents();
    list->setRows(0);
    if (m_state.gCurrentUserID < 1 || !m_db)
        return;
    std::vector<mail::MailRow> unread;
    try {
        unread = mail::MailStore(*m_db).view(m_state.gCurrentUserID, {true, std::nullopt});
    } catch (const db::DbError& error) {
        SubShowErrorPanel(error.number(), error.description(),
                          QStringLiteral("Error loading mail file!"));
        return;
    }
    const MailList mail = mailList(unread, m_listing, m_state.gOnlyContactMail);
    m_state.notice.gNewMailCount = mail.newMailCount;
    m_state.notice.gContactMailCount = mail.contactMailCount;
    // Sized once; the last row is the current one, as when rows are added
    // one by one.
    list->setRows(int(mail.rows.size()));
    for (int r = 0; r < int(mail.rows.size()); ++r) {
        const MailListRow& row = mail.rows[size_t(r)];
        const QStringList cells{row.subject, QString::number(row.recId), row.messageId,
                                QString::number(row.contactID)};
        for (int col = 0; col < cells.size() && col < list->cols(); ++col)
            list->setTextMatrix(r, col, cells[col]);
        if (row.contactID > 0) {
            list->setCellBackColor(r, 0, Qt::white);
            list->setCellFontBold(r, 0, true);
        }
    }
    if (!mail.rows.empty())
        list->setRow(list->rows() - 1);
    if (list->rows() == 0) {
        list->setRows(1);
        list->setTextMatrix(0, 0, QStringLiteral("No mail in this view..."));
    }
}

} // namespace zarno::tray

// The mailbox's two POP3 dialogues: the download and the deletion on the
// server. One runs at a time.
#include "mail/Mail.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "mail/core/MailSettings.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

#include <set>

namespace zarno::mail {

namespace {

const QString kLogonRefused = QStringLiteral("Error loging onto mail service!\rCheck user name "
                                             "and password have been entered correctly!");

} // namespace

Pop3Account Mail::account() const
{
    const core::ProgramVariables& g = core::app();
    Pop3Account a = pop3Account(g.gMailServer, g.gMailPort, Security(g.gMailSecurity),
                                g.gMailUserName, g.gMailPassword);
    a.extraCaCertificates = m_extraCa;
    return a;
}

void Mail::SubCheckNewMail(bool timed)
{
    if (m_winsock.isRunning() || m_winsockDel.isRunning()) {
        if (timed)
            return;
        // What arrived whole stays stored; the rest comes with this check.
        m_winsock.abort();
        m_winsockDel.abort();
        commitBatch();
    }
    core::ProgramVariables& g = core::app();
    SubFormatMailGrid();
    m_grid[0]->setStyleSheet(QStringLiteral("QTableWidget { background: palette(button); "
                                            "color: #0000C0; }"));
    m_mailWriteError = false;
    if (g.gOnlyContactMail) {
        m_mailDisplayType->setStyleSheet(QStringLiteral("color: red;"));
        m_mailDisplayType->setText(QStringLiteral("Contact filter = On"));
    } else {
        m_mailDisplayType->setStyleSheet(QStringLiteral("color: black;"));
        m_mailDisplayType->setText(QStringLiteral("Contact filter = Off"));
    }
    if (g.gMailServer.trimmed().isEmpty()) {
        g.gMailServer = QStringLiteral("unknown mail server!");
        return;
    }
    QSet<QString> known;
    try {
        known = MailStore(core::database()).knownIds(g.gCurrentUserID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error reading mail file!"));
        return;
    }
    m_downloadUser = g.gCurrentUserID;
    m_winsock.startDownload(
        account(), [known = std::move(known)](const QString& uid) { return known.contains(uid); });
    if (waitForGreeting(m_winsock))
        m_logonProgress->setValue(0);
}

bool Mail::waitForGreeting(Pop3Session& session)
{
    const int generation = ++m_waitGeneration;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_logonProgress->setMaximum(15);
    m_logonProgress->setValue(0);
    m_logonProgress->show();
    // The wait keeps the window's events going; the session gives up after
    // its silence limit or at the first definite error.
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    tick.setInterval(250);
    auto check = [&] {
        if (generation != m_waitGeneration || session.replyArrived() || !session.isRunning()) {
            loop.quit();
            return;
        }
        m_logonProgress->setValue(std::min<int>(15, int(elapsed.elapsed() / 1000)));
    };
    connect(&tick, &QTimer::timeout, &loop, check);
    connect(&session, &Pop3Session::replyReceived, &loop, &QEventLoop::quit);
    connect(&session, &Pop3Session::connectFailed, &loop, &QEventLoop::quit);
    connect(&session, &Pop3Session::failed, &loop, &QEventLoop::quit);
    tick.start();
    check();
    if (session.isRunning() && !session.replyArrived() && generation == m_waitGeneration)
        loop.exec();
    QApplication::restoreOverrideCursor();
    if (generation != m_waitGeneration)
        return false; // a later check took over
    if (session.replyArrived())
        return true;
    session.abort();
    // A server that refused the protection may well be up: say why.
    const Pop3Session::TlsRefusal refusal = session.tlsRefusal();
    if (!refusal.isEmpty())
        core::SubShowError(refusal.number, refusal.description,
                           QStringLiteral("Error connecting to mail server!"));
    showNoConnection();
    return false;
}

void Mail::showNoConnection()
{
    FlexGrid& list = *m_grid[0];
    list.clearRows();
    list.setRows(1);
    list.setTextMatrix(0, 0, QStringLiteral("No connection to ") + core::app().gMailServer);
    m_logonProgress->hide();
}

void Mail::commitBatch()
{
    if (!m_batch)
        return;
    try {
        m_batch->commit();
    } catch (const db::DbError&) {
        m_mailWriteError = true;
    }
    m_batch.reset();
}

void Mail::downloadQueued(int count)
{
    if (count == 0) {
        m_logonProgress->hide();
        FlexGrid& list = *m_grid[0];
        list.clearRows();
        list.setRows(1);
        list.setTextMatrix(0, 0, QStringLiteral("No new mail"));
        return;
    }
    m_logonProgress->setMaximum(count + 1);
    m_logonProgress->setValue(0);
}

void Mail::storeMessage(const QString& uid, const QByteArray& message)
{
    m_logonProgress->setValue(m_logonProgress->value() + 1);
    try {
        db::Database& database = core::database();
        // The batch is committed as soon as the session waits for the
        // server again: the other program's writes never wait on the network.
        if (!m_batch)
            m_batch = std::make_unique<db::Transaction>(database);
        MailStore(database).insert(m_downloadUser,
                                   newMailOf(uid, message, Clock::instance().now()));
    } catch (const db::DbError&) {
        m_mailWriteError = true;
    }
}

void Mail::downloadFinished()
{
    commitBatch();
    if (m_mailWriteError)
        core::SubShowError(0, QStringLiteral("Data write error"),
                           QStringLiteral("Error while writing mail to file!"));
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2t"), 0, 0);
    m_logonProgress->hide();
    m_unreadOnlyView = true;
    SubViewMailFile(false);
}

void Mail::dialogueFailed(Pop3Session::Failure failure)
{
    if (!m_winsock.replyArrived() && !m_winsockDel.replyArrived())
        return; // the wait for the greeting reports it
    commitBatch();
    m_logonProgress->hide();
    if (failure == Pop3Session::Failure::Refused)
        dialogs::msgBox(kLogonRefused);
    else
        dialogs::msgBox(QStringLiteral("Error while accessing mail!"), dialogs::vbInformation,
                        QStringLiteral("Mail read error"));
}

void Mail::SubDeleteOnServer()
{
    const FlexGrid& list = *m_grid[0];
    // The rows are fixed now: a list rebuilt while the dialogue runs or the
    // question waits cannot change what is deleted.
    m_deleteRows.clear();
    const int first = std::min(list.row(), list.rowSel());
    const int last = std::max(list.row(), list.rowSel());
    for (int r = std::max(first, 0); r <= last && r < list.rows(); ++r) {
        bool ok = false;
        const qint64 recId = list.textMatrix(r, 1).toLongLong(&ok);
        if (ok)
            m_deleteRows.emplace_back(recId, list.textMatrix(r, 2));
    }
    m_deleteUser = core::app().gCurrentUserID;
    if (m_winsock.isRunning()) {
        m_winsock.abort();
        commitBatch();
    }
    QStringList uids;
    for (const auto& row : m_deleteRows)
        uids.append(row.second);
    m_winsockDel.startDeletion(account(), uids);
    const bool answered = waitForGreeting(m_winsockDel);
    m_logonProgress->hide();
    if (!answered)
        m_deleteRows.clear();
}

void Mail::deletionFinished()
{
    const int count = m_winsockDel.deletedCount();
    const int answer = dialogs::msgBox(
        QStringLiteral(" %1 message(s) deleted from mail server!\r\nDelete message(s) from "
                       "database?")
            .arg(count),
        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
        QStringLiteral("Delete mail"));
    if (answer == dialogs::vbYes) {
        std::vector<qint64> ids;
        for (const auto& row : m_deleteRows)
            ids.push_back(row.first);
        try {
            MailStore(core::database()).remove(m_deleteUser, ids);
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting messages on mail file!"));
        }
    }
    m_deleteRows.clear();
    SubCheckNewMail();
}

} // namespace zarno::mail

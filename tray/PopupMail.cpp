// The mail check's dialogue, on the mailbox's POP3 engine. New messages are
// stored through the mailbox's store, so a message fetched here is the same
// row the mailbox would have made and is never fetched by it again.
#include "tray/ClickLabel.h"
#include "tray/Popup.h"

#include "mail/core/MailStore.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QEventLoop>

namespace zarno::tray {

namespace {

constexpr int kGreetingWaitMs = 15000;

const QString kLogonRefused = QStringLiteral("Error loging onto mail service!\rCheck user name "
                                             "and password have been entered correctly!");

} // namespace

void Popup::connectMailCheck()
{
    m_winsock.setObjectName(QStringLiteral("Winsock"));
    m_winsock.setSilenceTimeoutMs(kGreetingWaitMs);
    connect(&m_winsock, &mail::Pop3Session::queueReady, this, &Popup::mailQueued);
    connect(&m_winsock, &mail::Pop3Session::messageReceived, this, &Popup::storeMail);
    connect(&m_winsock, &mail::Pop3Session::waitingForServer, this, &Popup::commitMail);
    connect(&m_winsock, &mail::Pop3Session::finished, this, &Popup::mailFinished);
    connect(&m_winsock, &mail::Pop3Session::failed, this, &Popup::mailFailed);
}

// Waits, with the window's events going, until the server greets, fails or
// stays silent for 15 seconds. False when there is no connection or a later
// check took over.
bool Popup::waitForMailServer()
{
    const int generation = ++m_mailWait;
    bool refused = false;
    QString reason;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&m_winsock, &mail::Pop3Session::replyReceived, &loop, &QEventLoop::quit);
    connect(&m_winsock, &mail::Pop3Session::connectFailed, &loop, [&](const QString& why) {
        refused = elapsed.elapsed() < kGreetingWaitMs;
        reason = why;
        loop.quit();
    });
    connect(&m_winsock, &mail::Pop3Session::failed, &loop, &QEventLoop::quit);
    // A later check ends this wait through the counter.
    QTimer watch;
    watch.setInterval(100);
    connect(&watch, &QTimer::timeout, &loop, [&] {
        if (generation != m_mailWait)
            loop.quit();
    });
    if (m_winsock.isRunning() && !m_winsock.replyArrived()) {
        limit.start(kGreetingWaitMs);
        watch.start();
        loop.exec();
    }
    QApplication::restoreOverrideCursor();
    if (generation != m_mailWait || m_ended)
        return false;
    if (m_winsock.replyArrived())
        return true;
    m_winsock.abort();
    if (refused)
        SubShowErrorPanel(0, reason,
                          QStringLiteral("Error connecting to mail server! (Notice panel)"));
    m_info[2]->setText(QStringLiteral("Mail error?"));
    showNoMailConnection();
    return false;
}

void Popup::showNoMailConnection()
{
    FlexGrid* list = m_grid[2];
    list->clearContents();
    list->setRows(1);
    list->setTextMatrix(0, 0, QStringLiteral("No connection to ") + m_state.gMailServer);
}

void Popup::mailQueued(int count)
{
    m_state.gPopState = count > 0 ? 4 : 6;
    if (count > 0)
        return;
    FlexGrid* list = m_grid[2];
    list->setRows(1);
    list->setTextMatrix(0, 0, QStringLiteral("No new mail"));
}

void Popup::storeMail(const QString& uid, const QByteArray& message)
{
    try {
        // Committed as soon as the session waits for the server again: the
        // main program's writes never wait on the network.
        if (!m_mailBatch)
            m_mailBatch = std::make_unique<db::Transaction>(*m_db);
        mail::MailStore(*m_db).insert(m_mailUser,
                                      mail::newMailOf(uid, message, Clock::instance().now()));
    } catch (const db::DbError&) {
        m_mailWriteError = true;
    }
}

void Popup::commitMail()
{
    if (!m_mailBatch)
        return;
    try {
        m_mailBatch->commit();
    } catch (const db::DbError&) {
        m_mailWriteError = true;
    }
    m_mailBatch.reset();
}

void Popup::mailFinished()
{
    m_state.gPopState = 6;
    commitMail();
    if (m_mailWriteError)
        SubShowErrorPanel(0, QStringLiteral("Data write error"),
                          QStringLiteral("Error while writing mail to file!"));
    SubViewMailFile();
}

void Popup::mailFailed(mail::Pop3Session::Failure failure, const QString& detail)
{
    commitMail();
    if (!m_winsock.replyArrived())
        return; // the wait for the greeting reports it
    SubShowErrorPanel(0, detail,
                      failure == mail::Pop3Session::Failure::Refused
                          ? kLogonRefused
                          : QStringLiteral("Error while accessing mail!"));
}

// Drops the running dialogue, keeping the messages that arrived whole. Its
// later reports can no longer come.
void Popup::abandonMailCheck()
{
    ++m_mailWait;
    if (m_winsock.isRunning())
        m_winsock.abort();
    commitMail();
    if (m_mailWriteError)
        SubShowErrorPanel(0, QStringLiteral("Data write error"),
                          QStringLiteral("Error while writing mail to file!"));
    m_mailWriteError = false;
}

} // namespace zarno::tray

// Not a test: the tray's mail check of 1,000 new small messages from a
// scripted server, beside the POP3 engine and the mail store alone doing the
// same download into the same kind of database. Run it by hand.
#include "../mail/ScriptedPop3Server.h"
#include "TrayTestDb.h"

#include "mail/core/MailStore.h"
#include "mail/core/Pop3Session.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "tray/Popup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zarno;
using zarno::mail::testing::ScriptedPop3Server;
using zarno::tray::testing::TrayTestDb;

namespace {

constexpr int kMessages = 1000;
constexpr int kContacts = 200;

void fill(ScriptedPop3Server& server)
{
    for (int i = 0; i < kMessages; ++i) {
        const QByteArray n = QByteArray::number(i);
        server.maildrop.push_back({"uid-" + n, "From: Sender " + n + " <sender" + n +
                                                   "@example.org>\r\nSubject: Note " + n +
                                                   "\r\nMessage-ID: <" + n +
                                                   "@example.org>\r\n\r\nA short note.\r\n"});
    }
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

double trayCheck()
{
    ScriptedPop3Server server;
    fill(server);
    TrayTestDb db;
    tray::testing::Mail mail{QStringLiteral("127.0.0.1"),
                             QStringLiteral("test"),
                             QStringLiteral("secret"),
                             0,
                             false,
                             server.port()};
    const qint64 user = db.addUser(QStringLiteral("Ann"), mail);
    for (int i = 0; i < kContacts; ++i)
        db.addContact(user, QStringLiteral("sender%1@example.org").arg(i * 5));
    tray::Popup popup(
        {db.folder(), QStringLiteral("/nonexistent"), [](const QString&, const QStringList&) {
             return true;
         }});
    QElapsedTimer timer;
    timer.start();
    popup.DDELink_Change(QString::number(user));
    waitUntil([&] { return !popup.mailSession().isRunning(); });
    return double(timer.nsecsElapsed()) / 1e6;
}

// With commitEachWait, the store commits before every wait for the server,
// as the programs must so that the other program can write meanwhile.
double engineAndStore(bool commitEachWait)
{
    ScriptedPop3Server server;
    fill(server);
    TrayTestDb db;
    mail::Pop3Session session;
    std::unique_ptr<db::Transaction> tx;
    QObject::connect(&session, &mail::Pop3Session::messageReceived,
                     [&](const QString& uid, const QByteArray& message) {
                         if (!tx)
                             tx = std::make_unique<db::Transaction>(db.db());
                         mail::MailStore(db.db()).insert(
                             1, mail::newMailOf(uid, message, Clock::instance().now()));
                     });
    if (commitEachWait) {
        QObject::connect(&session, &mail::Pop3Session::waitingForServer, [&] {
            if (tx)
                tx->commit();
            tx.reset();
        });
    }
    bool done = false;
    QObject::connect(&session, &mail::Pop3Session::finished, [&] { done = true; });
    QObject::connect(&session, &mail::Pop3Session::failed, [&] { done = true; });
    QElapsedTimer timer;
    timer.start();
    mail::Pop3Account account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    account.userName = QStringLiteral("test");
    account.password = QStringLiteral("secret");
    session.startDownload(account, [](const QString&) { return false; });
    waitUntil([&] { return done; });
    if (tx)
        tx->commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Alternating runs; the median of each.
    std::vector<double> trays;
    std::vector<double> alones;
    std::vector<double> waits;
    for (int i = 0; i < 5; ++i) {
        trays.push_back(trayCheck());
        alones.push_back(engineAndStore(false));
        waits.push_back(engineAndStore(true));
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double tray = median(trays);
    const double alone = median(alones);
    const double wait = median(waits);
    std::printf("%d new messages, %d contacts\n", kMessages, kContacts);
    std::printf("tray's check, to the listed mail:  %8.1f ms\n", tray);
    std::printf("engine and store, one commit:      %8.1f ms   ratio %.2fx\n", alone, tray / alone);
    std::printf("engine and store, commit per wait: %8.1f ms   ratio %.2fx\n", wait, tray / wait);
    return 0;
}

#include "core/TrayLink.h"

#include "core/SharedRoutines.h"

#include "core/ProgramVariables.h"
#include "platform/DataFolder.h"
#include "platform/DdeLink.h"
#include "platform/Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <memory>

namespace zarno::core {

namespace {

struct Box {
    QString folder;
    std::unique_ptr<DdeClient> client;
};

Box& box()
{
    static Box b;
    return b;
}

std::function<void(const QDate&, int)>& eventsHandler()
{
    static std::function<void(const QDate&, int)> handler;
    return handler;
}

bool linkAs(DdeClient::LinkMode mode)
{
    DdeClient& link = trayLinkBox();
    link.setLinkMode(DdeClient::None);
    link.setLinkTopic(QStringLiteral("Popup|Popup"));
    link.setLinkItem(QStringLiteral("DDELink"));
    return link.setLinkMode(mode);
}

void waitMs(int ms)
{
    QEventLoop loop;
    bool done = false;
    QTimer::singleShot(ms, &loop, [&] {
        done = true;
        loop.quit();
    });
    // An ending program's event loops return at once: the wait then takes
    // the events itself until its time is up.
    if (loop.exec() < 0) {
        while (!done)
            QThread::currentThread()->eventDispatcher()->processEvents(
                QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

DdeClient& trayLinkBox()
{
    // The link follows the data folder: two installations never share one.
    Box& b = box();
    const QString folder = DataFolder::path();
    if (!b.client || b.folder != folder) {
        b.client = std::make_unique<DdeClient>(linkEndpoint(folder));
        b.client->setObjectName(QStringLiteral("DDELink"));
        b.folder = folder;
    }
    return *b.client;
}

bool linkForSending()
{
    return linkAs(DdeClient::Manual);
}

bool linkForReceiving()
{
    return linkAs(DdeClient::Automatic);
}

bool pokeTray(const QString& text)
{
    if (!linkForSending()) {
        trayLinkBox().setText(text);
        return false;
    }
    return trayLinkBox().linkPoke(text);
}

QString popupArgument(qint64 userID)
{
    return QStringLiteral("%1").arg(userID, 6, 10, QLatin1Char('0'));
}

LinkRequest parseLinkRequest(const QString& text)
{
    LinkRequest request;
    const QString code = text.left(2);
    if (code == QLatin1String("M1"))
        request.kind = LinkRequest::OpenTasks;
    else if (code == QLatin1String("M2"))
        request.kind = LinkRequest::OpenMail;
    else if (code == QLatin1String("M3"))
        request.kind = LinkRequest::OpenAnniversaries;
    if (code != QLatin1String("M0"))
        return request;
    request.kind = LinkRequest::OpenEvents;
    // "M0", the day as mm/dd/yyyy, the row as three digits; anything else
    // only opens the planner.
    // Anchored at both ends of the whole text: "$" alone lets a final
    // newline through.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("M0([0-9]{2})/([0-9]{2})/([0-9]{4})([0-9]{3})")));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return request;
    const QDate day(match.captured(3).toInt(), match.captured(1).toInt(),
                    match.captured(2).toInt());
    const int row = match.captured(4).toInt();
    if (!day.isValid() || row > 288)
        return request;
    request.date = day;
    request.row = row;
    return request;
}

void setEventsRequestHandler(std::function<void(const QDate&, int)> handler)
{
    eventsHandler() = std::move(handler);
}

void openPlannerAt(const QDate& day, int row)
{
    if (eventsHandler())
        eventsHandler()(day, row);
}

void startPopupProgram(qint64 userID)
{
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QStringLiteral("/popup"),
                            {popupArgument(userID)});
}

bool waitForTrayLink(int ms)
{
    // The tray program takes a moment to listen.
    const QDeadlineTimer deadline(ms);
    while (!linkForReceiving()) {
        if (deadline.hasExpired())
            return false;
        waitMs(100);
    }
    return true;
}

void SubStartPopup()
{
    const QString userID = QString::number(app().gCurrentUserID);
    const bool running = pokeTray(userID);
    QCoreApplication::processEvents();
    if (!running) {
        startPopupProgram(app().gCurrentUserID);
        // The link is tried again until the tray program answers or the
        // five seconds are up.
        const QDeadlineTimer deadline(5000);
        const bool linked = waitForTrayLink(5000);
        while (linked && !deadline.hasExpired() && trayLinkBox().text() != kDdeReady)
            waitMs(50);
        if (programEnding()) {
            // The main window was closed while the tray program came up:
            // the close could not reach it then, so it is told now.
            if (trayLinkBox().text() == kDdeReady)
                pokeTray(app().gCloseClient ? kDdeQuit : kDdeMainClosed);
            return;
        }
        if (trayLinkBox().text() != kDdeReady) {
            dialogs::msgBox(
                QStringLiteral("Could not establish data exchange connection with popup!"),
                dialogs::vbInformation, QStringLiteral("DDE error"));
        } else {
            pokeTray(userID);
        }
    }
    QCoreApplication::processEvents();
    linkForReceiving();
}

void SubCheckForInfoPanel()
{
    if (!linkForSending())
        return;
    if (app().gCloseClient ||
        dialogs::msgBox(QStringLiteral("Close info panel?"),
                        dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                        QStringLiteral("Close")) == dialogs::vbYes) {
        trayLinkBox().linkPoke(kDdeQuit);
        return;
    }
    // The tray program stays: a click on its panel must now start the main
    // program instead of asking it.
    trayLinkBox().linkPoke(kDdeMainClosed);
}

void SubTellTrayLoggedOut()
{
    if (!pokeTray(kDdeLoggedOut))
        return;
    if (app().gCloseClient ||
        dialogs::msgBox(QStringLiteral("Close notice panel?"),
                        dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                        QStringLiteral("Logout...")) == dialogs::vbYes)
        trayLinkBox().linkPoke(kDdeQuit);
}

} // namespace zarno::core

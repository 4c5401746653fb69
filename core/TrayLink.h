#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace zarno {
class DdeClient;
}

namespace zarno::core {

// The main program's end of the link to the tray program: the text box
// "DDELink" that links to the tray's box of the same name.
DdeClient& trayLinkBox();

// The two ways of linking the box; false when the tray program does not
// answer.
bool linkForSending();
bool linkForReceiving();
// Link for sending, set the text, poke it.
bool pokeTray(const QString& text);

// The texts of the link.
inline const QString kDdeQuit = QStringLiteral("0");
inline const QString kDdeLoggedOut = QStringLiteral("-999");
inline const QString kDdeMainClosed = QStringLiteral("-1");
inline const QString kDdeReady = QStringLiteral("I am here");

// The user id as the tray program's command line carries it: six digits.
QString popupArgument(qint64 userID);

// A request the tray program writes: "M0" (optionally with a date
// "mm/dd/yyyy" and a three-digit row), "M1", "M2", "M3".
struct LinkRequest {
    enum Kind { None, OpenEvents, OpenTasks, OpenMail, OpenAnniversaries } kind = None;
    std::optional<QDate> date; // with the row, only when both are well formed
    int row = 0;
    bool operator==(const LinkRequest&) const = default;
};
LinkRequest parseLinkRequest(const QString& text);

// The planner opens itself at a day and row for an events request; the
// planner registers how.
void setEventsRequestHandler(std::function<void(const QDate& day, int row)> handler);
void openPlannerAt(const QDate& day, int row);

// Starts the tray program beside this one, for the user, without waiting.
void startPopupProgram(qint64 userID);

// Links for receiving, trying again until the tray program answers or the
// time is up; false when it never did.
bool waitForTrayLink(int ms = 5000);

// Makes sure the tray program runs, hands it the current user and leaves the
// link for receiving in place.
void SubStartPopup();

// Tells a running tray program to close, asking first unless the user's
// setting says not to; a tray program that is kept running is told that the
// main program has closed.
void SubCheckForInfoPanel();

// At logout: tells a running tray program, and closes it as the user's
// setting or answer says.
void SubTellTrayLoggedOut();

} // namespace zarno::core

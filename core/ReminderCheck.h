#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace zarno::core {

// What the minute reminder check needs of the world, so that the check can
// run over real queries and the real link or over fakes.
struct ReminderCheckCalls {
    // Whether the user has a due event notice / anniversary notice; both
    // throw db::DbError when the query fails.
    std::function<bool(qint64 user)> eventsDue;
    std::function<bool(qint64 user)> anniversariesDue;
    // Pokes the text to the tray program; false when it does not answer.
    std::function<bool(const QString& text)> poke;
    // Starts the tray program for the user, hidden, without waiting.
    std::function<void(qint64 user)> startPopup;
    // Waits, a few seconds at most, until a just started tray program
    // answers on the link; false when it did not, or when the program began
    // to end meanwhile and the tray must not be handed the user any more.
    std::function<bool()> waitForTray;
    std::function<void()> processEvents;
    // Links the box for receiving again; a failure is of no concern here.
    std::function<void()> linkForReceiving;
};

// Once a minute: when the user has an event or anniversary notice due, the
// tray program is poked with the user's id, and started and poked once more
// when it does not answer; that poke waits for the new tray program to
// listen. Each query decides only its own part: a failing event query does
// not hide a due anniversary. `atMinute` says whether this
// run falls on a new minute; at any other time nothing happens.
void runReminderCheck(bool atMinute, qint64 user, const ReminderCheckCalls& calls);

// The two queries, provided by the planner.
void setReminderQueries(std::function<bool(qint64 user)> eventsDue,
                        std::function<bool(qint64 user)> anniversariesDue);
const std::function<bool(qint64)>& eventNoticeQuery();
const std::function<bool(qint64)>& anniversaryNoticeQuery();

// Tells the one-second timer when a minute begins: at second 0, or at the
// first tick of a minute whose second 0 the timer missed. Each minute is
// reported once.
class MinuteWatch {
public:
    bool newMinute(const QDateTime& now);

private:
    QDateTime m_lastMinute;
};

} // namespace zarno::core

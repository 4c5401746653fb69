#include "core/ReminderCheck.h"

#include "platform/Database.h"

namespace zarno::core {

namespace {

std::function<bool(qint64)>& events()
{
    static std::function<bool(qint64)> query;
    return query;
}

std::function<bool(qint64)>& anniversaries()
{
    static std::function<bool(qint64)> query;
    return query;
}

// A query that fails, or that nobody provides, finds nothing.
bool due(const std::function<bool(qint64)>& query, qint64 user)
{
    if (!query)
        return false;
    try {
        return query(user);
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

void runReminderCheck(bool atMinute, qint64 user, const ReminderCheckCalls& calls)
{
    if (!atMinute || user <= 0)
        return;
    const bool eventsDue = due(calls.eventsDue, user);
    const bool anniversariesDue = due(calls.anniversariesDue, user);
    if (!eventsDue && !anniversariesDue)
        return;
    const QString text = QString::number(user);
    const bool answered = calls.poke(text);
    calls.processEvents();
    if (!answered) {
        // The tray program is not running: start it, and poke once it
        // listens, so that the notice shows in this minute and not the next.
        calls.startPopup(user);
        calls.processEvents();
        if (!calls.waitForTray || calls.waitForTray())
            calls.poke(text);
    }
    calls.linkForReceiving();
}

void setReminderQueries(std::function<bool(qint64)> eventsDue,
                        std::function<bool(qint64)> anniversariesDue)
{
    events() = std::move(eventsDue);
    anniversaries() = std::move(anniversariesDue);
}

const std::function<bool(qint64)>& eventNoticeQuery()
{
    return events();
}

const std::function<bool(qint64)>& anniversaryNoticeQuery()
{
    return anniversaries();
}

bool MinuteWatch::newMinute(const QDateTime& now)
{
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (m_lastMinute.isValid() && minute == m_lastMinute)
        return false;
    // The first tick the watch sees counts only at second 0: a program that
    // starts mid-minute waits for the next one.
    const bool first = !m_lastMinute.isValid();
    m_lastMinute = minute;
    return !first || now.time().second() == 0;
}

} // namespace zarno::core

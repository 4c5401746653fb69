#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace zarno::planner {

// One occurrence as the planner's views give it: the row of [Planner Q].
struct Occurrence {
    qint64 PlannerID = 0;
    qint64 UserLink = 0;
    qint64 TaskLink = 0;
    QString PlannerText;                  // "Planner text"
    int Repeatflag = 0;                   // 0 day, 1 week, 2 month, 3 year
    std::optional<double> AlarmLeadValue; // "Alarm lead value"; empty = 0
    QString AlarmLeadUnit;                // "n", "h", "d", "ww", "m"
    qint64 PlannerElementID = 0;
    QDate PlannerDate;
    QTime StartTime;
    QTime EndTime;
    int StartRow = 0;
    int EndRow = 0;
    QString Description; // the linked task's
    QString PanelText;
    QString Duration;
    QDateTime NoticeDate;
    QDate LeadDate;
};

struct FirstLast {
    QDate First;
    QDate Last;
};

// What the event editor saves: the root's fields and the series' span.
struct EventSave {
    qint64 plannerID = 0; // 0 = a new event
    qint64 userLink = 0;
    qint64 taskLink = 0; // an event made from a task renames the task
    QString text;
    int repeatflag = 0;
    QString alarmLeadValue;               // as typed; must read as a number
    std::optional<QString> alarmLeadUnit; // not written when empty
    QDate firstDate;                      // new event: the first date
    QDate storedLastDate;                 // saved event: the stored last date
    QDate newLastDate;
    QTime startTime;
    QTime endTime;
};

struct EventSaveResult {
    qint64 plannerID = 0;
    qint64 firstElementID = 0; // the first occurrence written, 0 when none
    int added = 0;
    int removed = 0;
};

// Error numbers of the failures the store refuses before the engine sees
// them, as the error box shows them.
inline constexpr int kErrOverflow = 6;           // a series spans too many intervals
inline constexpr int kErrTypeMismatch = 13;      // a lead value that is not a number
inline constexpr int kErrInvalidCall = 5;        // a repeat interval or date missing
inline constexpr int kErrNoCurrentRecord = 3021; // the event to save is gone

// What a save was to do to the series, and the step of it that failed: the
// editor's messages name both.
enum class SeriesEffect { Adds, Trims, Nothing };
enum class SaveStep { Root, NewOccurrence, StoreOccurrence, Trim };

// A failed save; nothing of it is written.
class EventSaveError : public db::DbError {
public:
    EventSaveError(const db::DbError& error, SeriesEffect effect, SaveStep step)
        : db::DbError(error), m_effect(effect), m_step(step)
    {
    }
    SeriesEffect effect() const { return m_effect; }
    SaveStep step() const { return m_step; }

private:
    SeriesEffect m_effect;
    SaveStep m_step;
};

// The messages the editor shows for a failed save, in order.
QStringList saveFailureMessages(SeriesEffect effect, SaveStep step);

// The SQL of the planner's tables and views. Every method throws
// db::DbError when the engine fails; a save is one transaction.
class PlannerStore {
public:
    explicit PlannerStore(db::Database& db) : m_db(db) {}

    // The stored text of a date literal in one of the fixed, month-first
    // forms, with or without the enclosing "#": "mm/dd/yyyy", "yyyy-mm-dd",
    // "m/d/yy hh:mm AM/PM" and the like. A date gives "YYYY-MM-DD", a date
    // with a time "YYYY-MM-DD HH:MM:SS", anything else an empty text. Bind
    // the result: 02/03/2004 and 2004-02-03 then select the same records.
    static QString isoDateLiteral(const QString& literal);
    // A typed lead value as the number stored, or nothing when it does not
    // read as one.
    static std::optional<double> readLeadValue(const QString& text);
    // Whether the notice of every occurrence from first to last can be
    // computed: the lead moves no start time off the calendar.
    static bool leadFits(double lead, const QString& unit, const QDate& first, const QDate& last);

    std::vector<Occurrence> loadDay(qint64 userID, const QDate& day);
    std::optional<Occurrence> occurrence(qint64 elementID);
    std::optional<FirstLast> firstLast(qint64 plannerID);
    // Throws EventSaveError; a failed save writes nothing.
    EventSaveResult saveEvent(const EventSave& save);
    bool eventExists(qint64 plannerID);
    // False when the event is gone already.
    bool deleteEvent(qint64 plannerID);
    bool hasDueNotice(qint64 userID);

private:
    EventSaveResult writeEvent(const EventSave& save, SeriesEffect& effect, SaveStep& step);
    qint64 insertRoot(const EventSave& save, double lead);
    void updateRoot(const EventSave& save, double lead, bool fromTask);
    qint64 insertOccurrences(qint64 plannerID, const std::vector<QDate>& dates,
                             const EventSave& save, SaveStep& step);

    db::Database& m_db;
};

} // namespace zarno::planner

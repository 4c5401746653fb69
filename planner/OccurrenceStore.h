#pragma once

#include "planner/OccurrenceRules.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace zarno::planner {

// One line of the event search.
struct SearchHit {
    qint64 PlannerElementID = 0;
    QDate PlannerDate;
    QTime StartTime;
    QTime EndTime;
    QString PanelText;
    int StartRow = 0;
};

// A row of the day, week or month totals.
struct ScheduleTotals {
    int EventCount = 0;
    QTime First;   // the day's totals only
    QTime Last;    // the day's totals only
    QTime LastEnd; // the day's totals only
    QString DurationFormat;
};

// The writes of the delete and reschedule dialogs and the reads of the
// search and the summary. Every method throws db::DbError when the engine
// fails; each write is one transaction.
class OccurrenceStore {
public:
    explicit OccurrenceStore(db::Database& db) : m_db(db) {}

    // The occurrence is still stored and still belongs to the event.
    bool occurrenceOf(qint64 plannerID, qint64 elementID);

    // Deletes the occurrences of the scope, counted from day, and the root
    // when none is left. False, with nothing written, when the occurrence
    // is gone. No scope deletes nothing but a root already left empty.
    bool deleteOccurrences(qint64 plannerID, qint64 elementID, const QDate& day,
                           std::optional<Scope> scope);

    // Gives the occurrences of the scope the new times; in the End mode
    // only those that start before the new end. False, with nothing
    // written, when the occurrence is gone.
    bool reschedule(qint64 plannerID, qint64 elementID, const QDate& day, Scope scope,
                    const NewTimes& times);

    // The user's occurrences whose text matches the pattern, by date and
    // start time.
    std::vector<SearchHit> search(qint64 userID, const QString& pattern);

    std::optional<ScheduleTotals> dayTotals(qint64 userID, const QDate& day);
    std::optional<ScheduleTotals> weekTotals(qint64 userID, int year, int week);
    std::optional<ScheduleTotals> monthTotals(qint64 userID, int year, int month);

private:
    void deleteRootWithoutDates(qint64 plannerID);
    db::Database& m_db;
};

// The pattern of a search for a typed fragment anywhere in the text.
QString fragmentPattern(const QString& fragment);

} // namespace zarno::planner

#pragma once

#include "planner/PlannerStore.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace zarno::planner {

// One occurrence as [Anniversary Q] gives it.
struct AnniversaryOccurrence {
    qint64 AnniversaryID = 0;
    qint64 UserLink = 0;
    std::optional<QString> Description; // empty = NULL
    int Repeatflag = 0;                 // 0 day, 1 week, 2 month, 3 year
    std::optional<double> AlarmLeadValue;
    QString AlarmLeadUnit; // "d", "ww", "m"
    qint64 AnniversaryDatesID = 0;
    QDate AnniversaryDate;
    QDate NoticeDate;
    int AMonth = 0;
    int AYear = 0;
};

// The periods of the anniversary list, by their position in its drop-down.
enum class AnniversaryPeriod { Day = 0, Month = 1, Year = 2, All = 3 };

// An anniversary to show now, as the tray and the reminder check read it.
struct AnniversaryNotice {
    QString Description;
    QDate DisplayDate;
};

// What the anniversary editor saves.
struct AnniversarySave {
    qint64 anniversaryID = 0; // 0 = a new anniversary
    qint64 userLink = 0;
    QString description;
    int repeatflag = 0;
    QString alarmLeadValue;               // as typed; must read as a number
    std::optional<QString> alarmLeadUnit; // not written when empty
    QDate firstDate;                      // new anniversary: the first date
    QDate storedLastDate;                 // saved one: the stored last date
    QDate newLastDate;
};

struct AnniversarySaveResult {
    qint64 anniversaryID = 0;
    qint64 firstDatesID = 0; // the first occurrence written, 0 when none
    int added = 0;
    int removed = 0;
};

enum class AnniversaryDeleteResult { NotFound, OccurrenceDeleted, SeriesDeleted };

// The SQL of the anniversary tables and views. Every read and write by key
// is bound to the user as well: another user's anniversary is not found.
// Every method throws db::DbError when the engine fails; each write is one
// transaction.
class AnniversaryStore {
public:
    explicit AnniversaryStore(db::Database& db) : m_db(db) {}

    // The list of one period around `date`, filtered by the search text
    // (blank = no filter), together with every occurrence whose notice runs
    // on `date` (not for All), earliest first.
    std::vector<AnniversaryOccurrence> list(qint64 userID, AnniversaryPeriod period,
                                            const QDate& date, const QString& search);
    std::optional<AnniversaryOccurrence> occurrence(qint64 userID, qint64 datesID);
    std::optional<FirstLast> firstLast(qint64 userID, qint64 anniversaryID);
    // The root's description; nothing when the series is not the user's.
    std::optional<std::optional<QString>> rootDescription(qint64 userID, qint64 anniversaryID);

    AnniversarySaveResult save(const AnniversarySave& save);
    // The occurrence, and the root with it when it was the last one.
    AnniversaryDeleteResult deleteOccurrence(qint64 userID, qint64 anniversaryID, qint64 datesID);
    // The whole series; false when it is not there.
    bool deleteSeries(qint64 userID, qint64 anniversaryID);

    std::vector<AnniversaryNotice> dueNotices(qint64 userID);
    bool hasDueNotice(qint64 userID);

private:
    db::Database& m_db;
};

} // namespace zarno::planner

#pragma once

#include <QString>
#include <QTime>

#include <vector>

namespace zarno::planner {

// The day grid: one row per five minutes, and row 288 for the end of the day.
inline constexpr int kGridRows = 289;
inline constexpr int kLastRow = kGridRows - 1;
// Labels start this far in from the time panel's left edge, in twips.
inline constexpr double kLabelsLeft = 120;
// The columns of the labels leave this much of the panel's width free.
inline constexpr int kPanelMargin = 200;

// Caption of a grid row in the pattern "hh:mmAm/Pm"; the last row reads
// "11:59PM", the last minute of the day.
QString rowCaption(int row);
// The time a caption stands for; an invalid time for any other text.
QTime captionTime(const QString& caption);

// Row of a time (seconds dropped) rounded to the nearest row: 10:03 lies on
// the 10:05 row and 23:58 on the last one.
int nearestRow(QTime time);

// The rows of one event label, as its Tag carries them.
struct LabelSpan {
    int startRow = 0;
    int endRow = 0;
};

// Left edge and width of a label within the time panel, in twips.
struct LabelPlace {
    double left = 0;
    double width = 0;
    bool operator==(const LabelPlace&) const = default;
};

// Places the labels of a day side by side where they share time. Labels in
// order of start, end and then query order form clusters: a label joins
// while it starts before the cluster's running end (touching does not
// count). Every cluster splits the usable width equally among its members,
// even two of them that do not overlap each other. The result is in the
// order of the spans given.
std::vector<LabelPlace> overlapLayout(const std::vector<LabelSpan>& spans, double width);

// What a label's Tag links it to.
struct TagFields {
    qint64 plannerID = 0; // the event
    qint64 elementID = 0; // the occurrence
    int startRow = 0;
    int endRow = 0;
    qint64 taskLink = 0; // 0 = no task
    bool operator==(const TagFields&) const = default;
};

// Thirty characters, fields by position: 8 digits event, 8 digits
// occurrence, 3 digits start row, 3 digits end row, 8 digits task link. The
// main menu and the Move menu read the same positions.
QString eventTag(const TagFields& fields);
// A field that does not read as a number is 0.
TagFields parseTag(const QString& tag);

// Status-bar texts; every number carries a leading blank.
QString selectionHint(int rows);
QString eventCountHint(int count);

} // namespace zarno::planner

#include "planner/EventLayout.h"

#include "platform/VbFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zarno::planner {

namespace {

QString digits(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A Tag field read as the readers take it: its leading number.
qint64 fieldValue(const QString& tag, int from, int length)
{
    return qint64(vb::val(QStringView(tag).mid(from, length)));
}

} // namespace

QString rowCaption(int row)
{
    if (row >= kLastRow)
        return QStringLiteral("11:59PM");
    // The grid writes its marker in capitals, as its last row does.
    return vb::format(QTime(0, 0).addSecs(row * 5 * 60), QStringLiteral("hh:mmAM/PM"));
}

QTime captionTime(const QString& caption)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})\\s*([AP])M$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(caption.trimmed());
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour < 1 || hour > 12)
        return {};
    const bool pm = m.captured(3).compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    hour = hour % 12 + (pm ? 12 : 0);
    return QTime(hour, minute);
}

int nearestRow(QTime time)
{
    if (!time.isValid())
        return 0;
    const int minutes = time.hour() * 60 + time.minute();
    // A fifth of a whole number never ends in .5, so rounding needs no rule
    // for ties.
    return std::clamp(int(std::lround(minutes / 5.0)), 0, kLastRow);
}

std::vector<LabelPlace> overlapLayout(const std::vector<LabelSpan>& spans, double width)
{
    std::vector<LabelPlace> places(spans.size(), LabelPlace{kLabelsLeft, width});
    std::vector<size_t> order(spans.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (spans[a].startRow != spans[b].startRow)
            return spans[a].startRow < spans[b].startRow;
        return spans[a].endRow < spans[b].endRow;
    });

    size_t first = 0;
    while (first < order.size()) {
        const int clusterStart = spans[order[first]].startRow;
        int clusterEnd = spans[order[first]].endRow;
        size_t next = first + 1;
        while (next < order.size()) {
            const LabelSpan& s = spans[order[next]];
            if (s.startRow < clusterStart || s.startRow >= clusterEnd)
                break;
            clusterEnd = std::max(clusterEnd, s.endRow);
            ++next;
        }
        const double columnWidth = width / double(next - first);
        for (size_t p = 0; p < next - first; ++p)
            places[order[first + p]] = {kLabelsLeft + double(p) * columnWidth, columnWidth};
        first = next;
    }
    return places;
}

QString eventTag(const TagFields& f)
{
    return digits(f.plannerID, 8) + digits(f.elementID, 8) + digits(f.startRow, 3) +
           digits(f.endRow, 3) + digits(f.taskLink, 8);
}

TagFields parseTag(const QString& tag)
{
    TagFields f;
    f.plannerID = fieldValue(tag, 0, 8);
    f.elementID = fieldValue(tag, 8, 8);
    f.startRow = int(fieldValue(tag, 16, 3));
    f.endRow = int(fieldValue(tag, 19, 3));
    f.taskLink = fieldValue(tag, 22, 8);
    return f;
}

QString selectionHint(int rows)
{
    const int minutes = 5 * rows;
    if (minutes < 60)
        return vb::str(minutes) + QStringLiteral(" minutes selected");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest > 0)
        return vb::str(hours) + QStringLiteral(" hours and ") + vb::str(rest) +
               QStringLiteral(" minutes selected");
    return vb::str(hours) + QStringLiteral(" hours selected");
}

QString eventCountHint(int count)
{
    return vb::str(count) + QStringLiteral(" events for the day");
}

} // namespace zarno::planner

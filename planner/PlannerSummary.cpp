#include "planner/PlannerSummary.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/CalendarParts.h"
#include "planner/OccurrenceStore.h"
#include "platform/Clock.h"
#include "platform/VbDate.h"
#include "platform/VbFormat.h"

#include <QCoreApplication>
#include <QLabel>

namespace zarno::planner {

namespace {

struct Caption {
    const char* text;
    int left;
    int top;
    int data; // the value label beside it
};

// Caption labels and the value label each one stands beside, in twips.
constexpr Caption kCaptions[] = {
    {"Number of events:", 120, 480, 0},     {"First event:", 120, 780, 1},
    {"Start of last event:", 120, 1080, 2}, {"Ends on:", 2520, 1080, 3},
    {"Total time:", 2520, 480, 4},          {"Number of events:", 120, 1680, 5},
    {"Total time:", 2520, 1680, 6},         {"Number of events:", 120, 2280, 7},
    {"Total time:", 2520, 2280, 8}};
constexpr int kHeadingTops[3] = {180, 1380, 1980};
constexpr int kCaptionWidth = 1455;
constexpr int kValueWidth = 900;

QString timeText(const QTime& time)
{
    return vb::format(time, QStringLiteral("hh:mm Am/Pm"));
}

} // namespace

PlannerSummary::PlannerSummary() : ChildWindow(QStringLiteral("PlannerSummary"), Kind::Prop)
{
    setWindowTitle(QStringLiteral("Planner summary"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    for (int i = 0; i < 3; ++i) {
        m_heading[i] = new QLabel(this);
        m_heading[i]->setObjectName(QStringLiteral("LbLHeadder%1").arg(i));
        QFont bold = m_heading[i]->font();
        bold.setBold(true);
        m_heading[i]->setFont(bold);
        setGeometryTwips(m_heading[i], 120, kHeadingTops[i], 4635, 195 + 60);
    }
    for (const Caption& c : kCaptions) {
        auto* caption = new QLabel(QString::fromLatin1(c.text), this);
        setGeometryTwips(caption, c.left, c.top, kCaptionWidth, 255);
        caption->adjustSize();
        // The value stands right of its caption, however wide the font
        // makes that.
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QStringLiteral("LbLData%1").arg(c.data));
        setGeometryTwips(value, c.left, c.top, kValueWidth, 255);
        value->move(caption->geometry().right() + 4, value->y());
        m_data[c.data] = value;
    }
    resize(sizeHint());
}

QSize PlannerSummary::sizeHint() const
{
    return QSize(pixelsX(4875), pixelsY(2640));
}

void PlannerSummary::Form_Load()
{
    setLeftTwips(10);
    setTopTwips(10);
    QCoreApplication::processEvents();
    const QDate day = core::app().gPlannerDate.value_or(Clock::instance().today());
    m_heading[0]->setText(QStringLiteral("Summary for ") +
                          vb::format(day, QStringLiteral("dddddd")));
    m_heading[1]->setText(QStringLiteral("Summary for week ") +
                          vb::format(day, QStringLiteral("ww")));
    m_heading[2]->setText(QStringLiteral("Summary for ") +
                          vb::format(day, QStringLiteral("mmmm yyyy")));
    SubLoadData();
}

void PlannerSummary::SubLoadData()
{
    const qint64 user = core::app().gCurrentUserID;
    const QDate day = core::app().gPlannerDate.value_or(Clock::instance().today());
    OccurrenceStore store(core::database());
    auto show = [this](int first, std::initializer_list<QString> values) {
        int i = first;
        for (const QString& v : values)
            m_data[i++]->setText(v);
    };
    const QString zero = QStringLiteral("0");
    try {
        if (const auto t = store.dayTotals(user, day))
            show(0, {QString::number(t->EventCount), timeText(t->First), timeText(t->Last),
                     timeText(t->LastEnd), t->DurationFormat});
        else
            show(0, {zero, zero, zero, zero, zero});
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing event day summary data!"));
    }
    try {
        if (const auto t = store.weekTotals(user, day.year(), vb::weekOfYear(day)))
            show(5, {QString::number(t->EventCount), t->DurationFormat});
        else
            show(5, {zero, zero});
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing event week summary data!"));
    }
    try {
        if (const auto t = store.monthTotals(user, day.year(), day.month()))
            show(7, {QString::number(t->EventCount), t->DurationFormat});
        else
            show(7, {zero, zero});
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing event month summary data!"));
    }
}

} // namespace zarno::planner

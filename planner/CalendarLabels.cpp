// The event labels of the day planner: loading a day, the overlap layout,
// the selected label and the label handlers.
#include "planner/Calendar.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/CalendarParts.h"

#include "platform/FlexGrid.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>

namespace zarno::planner {

using core::app;

namespace {

const QString kLoadError = QStringLiteral("Error loading planner data!");
constexpr int kOutlineShift = 30;

// A colour value of the programs: blue, green and red from the high byte down.
QColor fromColorValue(quint32 value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// The hourglass for as long as the day loads.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QLabel* Calendar::LbLEvent(int index) const
{
    if (index == 0)
        return m_template;
    if (index < 0 || index > eventCount())
        return nullptr;
    return m_labels[size_t(index - 1)].label;
}

QString Calendar::eventTagOf(int index) const
{
    const QLabel* label = index >= 1 ? LbLEvent(index) : nullptr;
    return label ? label->property("Tag").toString() : QString();
}

QRectF Calendar::labelTwips(int index) const
{
    if (index < 1 || index > eventCount())
        return {};
    return m_labels[size_t(index - 1)].twips;
}

int Calendar::labelOfOccurrence(qint64 elementID) const
{
    for (int i = 1; i <= eventCount(); ++i) {
        if (parseTag(eventTagOf(i)).elementID == elementID)
            return i;
    }
    return 0;
}

void Calendar::clearEventLabels()
{
    // A label's own handler may be what reloads the day; it goes once the
    // handler has returned.
    for (EventLabel& l : m_labels) {
        l.label->hide();
        l.label->setParent(nullptr);
        l.label->deleteLater();
    }
    m_labels.clear();
}

void Calendar::addEventLabel(int index, const Occurrence& o)
{
    auto* label = new QLabel(m_timepanel);
    label->setObjectName(QStringLiteral("LbLEvent%1").arg(index));
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setFrameShape(m_template->frameShape());
    label->setWordWrap(m_template->wordWrap());
    label->setAlignment(m_template->alignment());
    label->setIndent(m_template->indent());
    label->setContentsMargins(m_template->contentsMargins());
    label->setPalette(m_template->palette());
    label->setMouseTracking(true);
    label->setProperty("LbLEventIndex", index);
    label->installEventFilter(this);

    label->setProperty(
        "Tag", eventTag({o.PlannerID, o.PlannerElementID, o.StartRow, o.EndRow, o.TaskLink}));
    QFont font = m_template->font();
    if (o.AlarmLeadValue.value_or(0) > 0)
        font.setBold(true);
    label->setFont(font);
    if (o.TaskLink > 0) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, fromColorValue(0xFF0000));
        p.setColor(QPalette::WindowText, fromColorValue(0xFFFFFF));
        label->setPalette(p);
    }
    label->setText(o.PanelText);

    EventLabel placed{label, QRectF(0, o.StartRow * m_rhm + m_rhm / 3.0, 0,
                                    double(o.EndRow - o.StartRow) * m_rhm)};
    setGeometryTwips(label, placed.twips);
    label->show();
    label->raise();
    m_labels.push_back(placed);
}

void Calendar::SubLoadPlanner(int& index)
{
    auto& g = app();
    const WaitCursor wait;
    m_outline->hide();
    g.gSelectedEventIndex = index;
    clearEventLabels();
    m_day.clear();

    const QDate day = m_monthView->selectedDate();
    if (!core::hasDatabase()) {
        core::SubShowError(-1, QStringLiteral("The database is not open."), kLoadError);
        return;
    }
    try {
        m_day = PlannerStore(core::database()).loadDay(g.gCurrentUserID, day);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), kLoadError);
        return;
    }
    for (size_t i = 0; i < m_day.size(); ++i)
        addEventLabel(int(i) + 1, m_day[i]);

    SubFormatEvents();
    ++m_gridByCode;
    m_timegrid->setRow(nearestRow(g.gSelectionStart));
    if (g.gPlannerTopRow < 0)
        SubGoToCurrentTime();
    else
        setGridTopRow(g.gPlannerTopRow);
    --m_gridByCode;

    if (g.gSelectedEventIndex > 0) {
        // The selection follows the occurrence: another event may have taken
        // the label's place since the index was handed out.
        if (g.gSelectedElementID != 0) {
            if (const int label = labelOfOccurrence(g.gSelectedElementID); label > 0)
                g.gSelectedEventIndex = label;
        }
        SubSetSelectedEvent(g.gSelectedEventIndex);
    }
}

void Calendar::SubFormatEvents()
{
    if (m_labels.empty())
        return;
    m_outline->hide();
    const double width = m_panelWidth - kPanelMargin;
    std::vector<LabelSpan> spans;
    spans.reserve(m_labels.size());
    for (const EventLabel& l : m_labels) {
        const TagFields f = parseTag(l.label->property("Tag").toString());
        spans.push_back({f.startRow, f.endRow});
    }
    const std::vector<LabelPlace> places = overlapLayout(spans, width);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        QRectF& r = m_labels[i].twips;
        r = QRectF(places[i].left, r.top(), places[i].width, r.height());
        setGeometryTwips(m_labels[i].label, r);
    }
}

void Calendar::SubSetSelectedEvent(int& index)
{
    auto& g = app();
    g.gSelectedEventIndex = index;
    if (index < 1 || index > eventCount()) {
        if (index > eventCount())
            g.gSelectedEventIndex = 0;
        m_outline->hide();
        return;
    }
    const EventLabel& l = m_labels[size_t(index - 1)];
    setGeometryTwips(m_outline, l.twips.translated(kOutlineShift, kOutlineShift));
    m_outline->raise();
    l.label->raise();
    m_outline->show();
}

void Calendar::LbLEvent_Click(int index)
{
    auto& g = app();
    int selected = index;
    SubSetSelectedEvent(selected);
    const TagFields f = parseTag(eventTagOf(index));
    g.gSelectedPlannerID = f.plannerID;
    g.gSelectedElementID = f.elementID;
    // An open property window belongs to the event it was opened on.
    core::SubShowChildWindow(this, true, false);
}

void Calendar::LbLEvent_DblClick(int index)
{
    LbLEvent_Click(index);
    if (core::ChildWindow* editor = core::loadChild(QStringLiteral("EventProps")))
        core::SubShowChildWindow(editor, false, true);
}

} // namespace zarno::planner

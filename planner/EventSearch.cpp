#include "planner/EventSearch.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/Calendar.h"
#include "planner/CalendarParts.h"
#include "planner/ScopeDialog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace zarno::planner {

namespace {

const QColor kToday(255, 0, 0);
const QColor kTodayText(255, 255, 0);
const QColor kPast(255, 255, 255);
constexpr int kWidths[6] = {0, 800, 510, 510, 2700, 0};

} // namespace

EventSearch::EventSearch() : ChildWindow(QStringLiteral("EventSearch"), Kind::Prop)
{
    setWindowTitle(QStringLiteral("Event search"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setGeometryTwips(new QLabel(QStringLiteral("Search"), this), 60, 60, 585, 315);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("EventSearchText"));
    setGeometryTwips(m_text, 780, 60, 3315, 285);
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, &EventSearch::EventSearchText_Change);

    const QString icons[2] = {QStringLiteral("edit-find"), QStringLiteral("go-jump")};
    const QString tips[2] = {QStringLiteral("Search"), QStringLiteral("Go to event")};
    for (int i = 0; i < 2; ++i) {
        m_button[i] = new QToolButton(this);
        m_button[i]->setObjectName(QStringLiteral("CmdButton%1").arg(i));
        m_button[i]->setIcon(QIcon::fromTheme(icons[i]));
        m_button[i]->setToolTip(tips[i]);
        if (m_button[i]->icon().isNull())
            m_button[i]->setText(i == 0 ? QStringLiteral("?") : QStringLiteral(">"));
        setGeometryTwips(m_button[i], 4140 + 360 * i, 60, 315, 315);
        connect(m_button[i], &QToolButton::clicked, this, [this, i] { CmdButton_Click(i); });
    }

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    QFont gridFont = small;
    gridFont.setPointSize(7);
    m_grid->setFont(gridFont);
    m_grid->setCols(6);
    m_grid->setRows(0);
    setGeometryTwips(m_grid, 60, 420, 4755, 1920);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &FlexGrid::selChange, this, &EventSearch::Grid_SelChange);

    setGeometryTwips(new QLabel(QStringLiteral("Date"), this), 60, 2400, 585, 315);
    m_currentDate = new QLabel(this);
    m_currentDate->setObjectName(QStringLiteral("LbLCurrentDate"));
    setGeometryTwips(m_currentDate, 780, 2400, 3315, 315);
    resize(sizeHint());
}

QSize EventSearch::sizeHint() const
{
    return QSize(pixelsX(4875), pixelsY(2760));
}

void EventSearch::Form_Load()
{
    setLeftTwips(10);
    setTopTwips(10);
    for (int c = 0; c < 6; ++c)
        m_grid->setColWidthTwips(c, kWidths[c]);
}

void EventSearch::EventSearchText_Change()
{
    m_hits.clear();
    m_grid->setRows(0);
}

bool EventSearch::EventSearchText_KeyPress(int keyAscii)
{
    if (keyAscii != 39)
        return true;
    dialogs::beep();
    return false;
}

bool EventSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && !EventSearchText_KeyPress(typed.at(0).unicode()))
            return true;
    } else if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Grid_DblClick();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            Grid_MouseMove(move->buttons(), move->position().toPoint());
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void EventSearch::CmdButton_Click(int index)
{
    if (index == 0)
        SubLoadEvents();
    else if (index == 1)
        goToSelected();
}

void EventSearch::Grid_DblClick()
{
    goToSelected();
}

void EventSearch::Grid_SelChange()
{
    if (m_selecting || m_grid->row() < 0 || m_grid->rows() == 0)
        return;
    m_selecting = true;
    core::SubSelectGridRow(*m_grid, 0, qint64(vb::val(m_grid->textMatrix(m_grid->row(), 0))), 2, 4,
                           false, false);
    m_selecting = false;
}

void EventSearch::Grid_MouseMove(Qt::MouseButtons buttons, const QPoint& pos)
{
    const int row = m_grid->rowAt(pos.y());
    if (m_grid->rows() == 0 || !(buttons & Qt::LeftButton) || row < 0)
        return;
    m_grid->setRow(row);
    m_grid->setRowSel(row);
    m_grid->setCol(4);
    m_grid->setColSel(4);
}

QDate EventSearch::rowDate(int row) const
{
    if (row < 0 || row >= int(m_hits.size()))
        return {};
    return m_hits[size_t(row)].PlannerDate;
}

void EventSearch::SubLoadEvents()
{
    m_hits.clear();
    m_grid->setRows(0);
    for (int c = 0; c < 6; ++c)
        m_grid->setColWidthTwips(c, kWidths[c]);
    try {
        m_hits = OccurrenceStore(core::database())
                     .search(core::app().gCurrentUserID, fragmentPattern(m_text->text()));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error loading planning search data!"));
        return;
    }
    const QDate today = Clock::instance().today();
    m_selecting = true;
    m_grid->setRows(int(m_hits.size()));
    for (int row = 0; row < int(m_hits.size()); ++row) {
        const SearchHit& h = m_hits[size_t(row)];
        m_grid->setTextMatrix(row, 0, QString::number(h.PlannerElementID));
        m_grid->setTextMatrix(row, 1, vb::format(h.PlannerDate, QStringLiteral("mm/dd/yy")));
        m_grid->setTextMatrix(row, 2, vb::format(h.StartTime, QStringLiteral("hh:mmA/P")));
        m_grid->setTextMatrix(row, 3, vb::format(h.EndTime, QStringLiteral("hh:mmA/P")));
        m_grid->setTextMatrix(row, 4, h.PanelText);
        m_grid->setTextMatrix(row, 5, QString::number(h.StartRow));
        // The stored date decides, not its two-digit-year text.
        if (h.PlannerDate == today) {
            m_grid->setCellBackColor(row, 1, kToday);
            m_grid->setCellForeColor(row, 1, kTodayText);
        } else if (h.PlannerDate < today) {
            m_grid->setCellBackColor(row, 1, kPast);
        } else {
            m_grid->setCellBackColor(row, 1, palette().color(QPalette::Button));
        }
    }
    fitColumns();
    if (m_grid->rows() > 0)
        core::SubSelectGridRow(*m_grid, 0, 0, 2, 4, true, false);
    m_selecting = false;
}

void EventSearch::fitColumns()
{
    // The date and the times are shown whole; the text takes what is left.
    int spare = kWidths[4];
    for (int c = 1; c <= 3; ++c) {
        m_grid->resizeColumnToContents(c);
        const int needed = twips::fromPixels(m_grid->columnWidth(c), twips::perPixelX());
        const int width = std::max(kWidths[c], needed);
        spare -= width - kWidths[c];
        m_grid->setColWidthTwips(c, width);
    }
    m_grid->setColWidthTwips(4, std::max(600, spare));
}

void EventSearch::goToSelected()
{
    const int row = m_grid->row();
    const QDate date = rowDate(row);
    if (m_grid->rows() < 1 || !date.isValid()) {
        m_currentDate->clear();
        return;
    }
    m_currentDate->setText(vb::format(date, QStringLiteral("dddddd")));
    Calendar* calendar = loadedCalendar();
    if (!calendar) {
        core::app().gPlannerDate = date;
        return;
    }
    {
        const QSignalBlocker quiet(calendar->MonthView());
        calendar->MonthView()->setSelectedDate(date);
    }
    core::app().gPlannerDate = date;
    int none = 0;
    calendar->SubLoadPlanner(none);
    calendar->Timegrid()->setTopRow(m_hits[size_t(row)].StartRow);
    calendar->Timegrid_Scroll();
}

} // namespace zarno::planner

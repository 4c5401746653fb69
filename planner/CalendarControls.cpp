// The planner window's controls: building them, and the events of theirs
// that the window handles itself.
#include "planner/Calendar.h"

#include "planner/CalendarParts.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QApplication>

#include <QCalendarWidget>
#include <QDropEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace zarno::planner {

using namespace design;

namespace {

QLabel* clockLabel(QWidget* parent, const QString& name, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(13.5);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// ---- Shared pieces ----

HourlinePanel::HourlinePanel(const std::vector<double>& hourlineY, QWidget* parent)
    : QWidget(parent), m_hourlineY(hourlineY)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(true);
}

void HourlinePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    const int x1 = pixelsX(kHourlineLeft);
    const int x2 = pixelsX(kHourlineRight);
    for (const double y : m_hourlineY) {
        const int py = int(y / twips::perPixelY());
        painter.drawLine(x1, py, x2, py);
    }
}

void setGeometryTwips(QWidget* widget, double left, double top, double width, double height)
{
    const int x = pixelsX(left);
    const int y = pixelsY(top);
    widget->setGeometry(x, y, std::max(0, pixelsX(left + width) - x),
                        std::max(0, pixelsY(top + height) - y));
}

void setGeometryTwips(QWidget* widget, const QRectF& t)
{
    setGeometryTwips(widget, t.left(), t.top(), t.width(), t.height());
}

// ---- The window ----

Calendar::Calendar(QWidget* parent) : ChildWindow(QStringLiteral("Calendar"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Day planner"));
    m_timer.setObjectName(QStringLiteral("Timer"));
    connect(&m_timer, &QTimer::timeout, this, &Calendar::Timer_Timer);
    buildControls();
    installKeyPreview();
}

Calendar::~Calendar() = default;

QSize Calendar::sizeHint() const
{
    return twips::toPixels(QSize(kClientWidth, kClientHeight));
}

QWidget* Calendar::Timepanel() const
{
    return m_timepanel;
}

void Calendar::buildControls()
{
    resize(sizeHint());

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("ToolbarStrip"));
    setGeometryTwips(strip, 0, 0, kFrameWidth, 345);
    m_toolbar = new Toolbar(strip);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Move"), QStringLiteral("&Move  "), 1, true);
    m_toolbar->setGeometry(strip->rect());
    buildMoveMenu();

    m_monthView = new QCalendarWidget(this);
    m_monthView->setObjectName(QStringLiteral("MonthView"));
    m_monthView->setFirstDayOfWeek(Qt::Sunday);
    m_monthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_monthView->setSelectedDate(Clock::instance().today());
    // Six week rows, the weekday names and the month bar share the designed
    // height above "Today".
    QFont monthFont = m_monthView->font();
    monthFont.setPixelSize(9);
    m_monthView->setFont(monthFont);
    setGeometryTwips(m_monthView, 0, kMonthViewTop, kMonthViewWidth,
                     kMonthViewHeight - kTodayHeight);
    connect(m_monthView, &QCalendarWidget::selectionChanged, this, &Calendar::MonthView_SelChange);
    // The bottom of the month view takes the user back to today.
    auto* today = new QToolButton(this);
    today->setObjectName(QStringLiteral("MonthViewToday"));
    today->setText(QStringLiteral("Today"));
    today->setAutoRaise(true);
    setGeometryTwips(today, 0, kMonthViewTop + kMonthViewHeight - kTodayHeight, kMonthViewWidth,
                     kTodayHeight);
    connect(today, &QToolButton::clicked, this,
            [this] { m_monthView->setSelectedDate(Clock::instance().today()); });
    for (QWidget* w : m_monthView->findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    today->setMouseTracking(true);
    today->installEventFilter(this);

    m_frame[0] = new QFrame(this);
    m_frame[0]->setObjectName(QStringLiteral("Frame0"));
    setGeometryTwips(m_frame[0], kPanelsLeft, kMonthViewTop, std::min(2895, kPanelsRoom),
                     kCompactFrameHeight);
    m_cityGrid = new FlexGrid(m_frame[0]);
    m_cityGrid->setObjectName(QStringLiteral("Grid"));
    m_cityGrid->setCols(3);
    m_cityGrid->setRows(0);
    m_cityGrid->setGeometry(m_frame[0]->rect());

    buildPlannerPanel();

    // The black label lies under the white one as its shadow.
    m_lblTime[1] = clockLabel(this, QStringLiteral("LbLTime1"), Qt::black);
    m_lblTime[0] = clockLabel(this, QStringLiteral("LbLTime0"), Qt::white);
    setGeometryTwips(m_lblTime[0], kPanelsLeft, 60, kClockWidth, kClockHeight);
    setGeometryTwips(m_lblTime[1], kPanelsLeft + 20, 70, kClockWidth - 20, kClockHeight);
    m_lblTime[1]->raise();
    m_lblTime[0]->raise();
}

void Calendar::buildPlannerPanel()
{
    m_frame[1] = new QFrame(this);
    m_frame[1]->setObjectName(QStringLiteral("Frame1"));
    setGeometryTwips(m_frame[1], kPanelsLeft, kCompactTop, kFrameWidth, kCompactFrameHeight);

    m_eventFrame = new QWidget(m_frame[1]);
    m_eventFrame->setObjectName(QStringLiteral("EventFrame"));
    setGeometryTwips(m_eventFrame, kEventFrameLeft, 0, kCompact.eventFrameWidth, 2320);

    m_timegrid = new FlexGrid(m_eventFrame);
    m_timegrid->setObjectName(QStringLiteral("Timegrid"));
    m_timegrid->setReleaseEndsSelection(true);
    m_timegrid->setFrameShape(QFrame::NoFrame);
    m_timegrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timegrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_timegrid->viewport()->installEventFilter(this);
    connect(m_timegrid, &FlexGrid::selChange, this, [this] {
        const int row = m_timegrid->row();
        if (m_gridByCode > 0) {
            m_lastGridRow = row;
            return;
        }
        if (row != m_lastGridRow) {
            m_lastGridRow = row;
            Timegrid_RowColChange();
        }
        Timegrid_SelChange();
    });
    connect(m_timegrid, &FlexGrid::scrolled, this, &Calendar::Timegrid_Scroll);
    connect(m_timegrid, &FlexGrid::mouseMoved, this, &Calendar::Timegrid_MouseMove);

    m_timepanel = new HourlinePanel(m_hourlineY, m_eventFrame);
    m_timepanel->setObjectName(QStringLiteral("Timepanel"));
    // Only a task dragged from this program's task list lands here.
    m_timepanel->setAcceptDrops(true);
    m_timepanel->installEventFilter(this);
    m_timepanel->raise();

    m_template = new QLabel(QStringLiteral("Test event"), m_timepanel);
    m_template->setObjectName(QStringLiteral("LbLEvent0"));
    m_template->setTextFormat(Qt::PlainText);
    m_template->setAutoFillBackground(true);
    m_template->setFrameShape(QFrame::Box);
    m_template->setWordWrap(true);
    m_template->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label's own indent would go on its top edge as well and push a
    // one-row event's line out of its box: the text starts a little in from
    // the left only.
    m_template->setIndent(0);
    m_template->setContentsMargins(2, 0, 0, 0);
    QPalette p = m_template->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    m_template->setPalette(p);
    applyTemplateFont(kCompact.labelFontSize);
    m_template->hide();

    m_outline = new QFrame(m_timepanel);
    m_outline->setObjectName(QStringLiteral("EventSelectOutline"));
    m_outline->setFrameShape(QFrame::Box);
    m_outline->setLineWidth(2);
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outline->hide();
}

void Calendar::installKeyPreview()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    }
}

void Calendar::applyTemplateFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    m_template->setFont(font);
}

// ---- Events of the controls ----

bool Calendar::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const QVariant labelIndex = watched->property("LbLEventIndex");
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: the window sees the key first and the control still
        // gets it. A key passed on to the parents is not seen twice.
        const QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && (focus == this || isAncestorOf(focus));
        if (m_keyPreview && (focusHere ? watched == focus : watched != this)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up)
                Form_KeyDown(kKeyUp);
            else if (key == Qt::Key_Down)
                Form_KeyDown(kKeyDown);
        }
        break;
    }
    case QEvent::MouseMove:
        if (labelIndex.isValid())
            LbLEvent_MouseMove(labelIndex.toInt());
        else if (watched == m_timepanel)
            Timepanel_MouseMove();
        else if (widget && (widget == m_monthView || m_monthView->isAncestorOf(widget) ||
                            widget->objectName() == QLatin1String("MonthViewToday")))
            MonthView_MouseMove();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (labelIndex.isValid()) {
            // The release that ends a double-click is no click of its own.
            if (watched->property("afterDblClick").toBool())
                watched->setProperty("afterDblClick", false);
            else
                LbLEvent_Click(labelIndex.toInt());
        } else if (watched == m_timepanel) {
            Timepanel_Click();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (labelIndex.isValid() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            watched->setProperty("afterDblClick", true);
            LbLEvent_DblClick(labelIndex.toInt());
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == m_timepanel) {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<core::DraggedTask> task = core::draggedTask(drop->mimeData());
            if (!task) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop)
                Timepanel_DragDrop(*task);
            return true;
        }
        break;
    case QEvent::Wheel:
        // The panel covers the grid; the wheel still scrolls the grid.
        if (watched == m_timepanel || labelIndex.isValid()) {
            QCoreApplication::sendEvent(m_timegrid->viewport(), event);
            return true;
        }
        break;
    default:
        break;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace zarno::planner

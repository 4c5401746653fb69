#include "planner/Anniversary.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/AnniversaryStore.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarno::planner {

namespace {

constexpr int kKeyUp = 38;

int pxX(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelX());
}

int pxY(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}

constexpr int kKeyDown = 40;

const QColor kTodayBack(0xC0, 0x40, 0x00); // 0x0040C0 in the grid's BGR
const QColor kPastText(0x00, 0x80, 0x00);

const QString kStretchHint = QStringLiteral("Right mouse click to close propery window");

} // namespace

QPixmap alarmPicture()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0xD0, 0x20));
    QPainterPath bell;
    bell.moveTo(2, 9);
    bell.cubicTo(3, 8, 3, 2, 6, 2);
    bell.cubicTo(9, 2, 9, 8, 10, 9);
    bell.closeSubpath();
    painter.drawPath(bell);
    painter.drawEllipse(QPointF(6, 10), 1.2, 1.2);
    return picture;
}

Anniversary::Anniversary(QWidget* parent)
    : ChildWindow(QStringLiteral("Anniversary"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Anniversaries"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_datePick = new QDateEdit(this);
    m_datePick->setObjectName(QStringLiteral("DatePick"));
    m_datePick->setCalendarPopup(true);
    m_datePick->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_listing = new QComboBox(this);
    m_listing->setObjectName(QStringLiteral("Listing"));
    top->addWidget(m_datePick);
    top->addWidget(m_listing, 1);
    layout->addLayout(top);

    auto* search = new QHBoxLayout;
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("SearchText"));
    m_searchText->setPlaceholderText(QStringLiteral("Search"));
    m_cButton = new QPushButton(QStringLiteral("&Find"), this);
    m_cButton->setObjectName(QStringLiteral("CButton"));
    search->addWidget(m_searchText, 1);
    search->addWidget(m_cButton);
    layout->addLayout(search);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setShowGrid(false);
    // The columns are designed for the small sans-serif face of the lists.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    m_grid->setFont(font);
    layout->addWidget(m_grid, 1);

    m_rowMarker = new QFrame(this);
    m_rowMarker->setObjectName(QStringLiteral("RowMarker"));
    m_rowMarker->setFrameShape(QFrame::HLine);
    m_rowMarker->setStyleSheet(QStringLiteral("color: #000080;"));
    m_rowMarker->setFixedHeight(2);
    m_rowMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rowMarker->hide();
    m_pic = alarmPicture();

    connect(m_datePick, &QDateEdit::dateChanged, this, [this] { DatePick_Change(); });
    connect(m_datePick->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { DatePick_Click(); });
    connect(m_listing, &QComboBox::activated, this, [this] { Listing_Click(); });
    connect(m_searchText, &QLineEdit::textChanged, this, [this] { SearchText_Change(); });
    connect(m_cButton, &QPushButton::clicked, this, [this] { CButton_Click(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Grid_DblClick(); });
    connect(m_grid, &FlexGrid::selChange, this, [this] { Grid_SelChange(); });
    connect(m_grid, &FlexGrid::scrolled, this, [this] { Grid_Scroll(); });
    m_grid->viewport()->installEventFilter(this);
    // The window sees the arrow keys before its controls do.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    }
}

void Anniversary::Form_Load()
{
    auto& g = core::app();
    // The list's own width: its columns, a scroll bar and the border.
    QWidget* frame = frameWidget();
    frame->resize(pxX(5250), frame->height());
    const QDate date =
        g.gAnniversaryListDate.isValid() ? g.gAnniversaryListDate : Clock::instance().today();
    {
        QSignalBlocker block(m_datePick);
        m_datePick->setDate(date);
    }
    fillPeriods(date);
    // A remembered day is not restored: the list opens on the year.
    m_listing->setCurrentIndex(g.gAnniversaryListMode != 0 ? g.gAnniversaryListMode : 2);
    Listing_Click();
    SubLoadAnniversaries();
}

void Anniversary::fillPeriods(const QDate& date)
{
    QSignalBlocker block(m_listing);
    m_listing->clear();
    m_listing->addItems({vb::format(date, QStringLiteral("mmm/dd")),
                         vb::format(date, QStringLiteral("mmmm")),
                         vb::format(date, QStringLiteral("yyyy")), QStringLiteral("All dates")});
}

void Anniversary::SubClearGrid()
{
    m_grid->clearContents();
    m_grid->setRows(0);
    m_rowMarker->hide();
}

void Anniversary::SubLoadAnniversaries()
{
    auto& g = core::app();
    m_loading = true;
    SubClearGrid();
    m_grid->setCols(6);
    const int widths[6] = {0, 200, 1400, 3180, 0, 0};
    for (int col = 0; col < 6; ++col) {
        m_grid->setColWidthTwips(col, widths[col]);
        m_grid->setColumnHidden(col, widths[col] == 0);
    }
    m_grid->verticalHeader()->setMinimumSectionSize(pxY(290));
    m_grid->verticalHeader()->setDefaultSectionSize(
        std::max(m_grid->verticalHeader()->defaultSectionSize(), pxY(290)));

    const QDate day = m_datePick->date();
    const auto period = AnniversaryPeriod(std::clamp(m_listing->currentIndex(), 0, 3));
    std::vector<AnniversaryOccurrence> rows;
    try {
        rows = AnniversaryStore(core::database())
                   .list(g.gCurrentUserID, period, day, m_searchText->text());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error opening anniversary data!"));
    }
    const QDate now = Clock::instance().today();
    const int first = m_grid->rows();
    m_grid->setRows(first + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const AnniversaryOccurrence& o = rows[i];
        const int row = first + int(i);
        m_grid->setRow(row);
        m_grid->setCol(1);
        if (day.daysTo(o.AnniversaryDate) > 0 && o.AlarmLeadValue.value_or(0) > 0)
            m_grid->setCellPicture(row, 1, m_pic);
        m_grid->setTextMatrix(row, 0, QString::number(o.AnniversaryID));
        m_grid->setTextMatrix(row, 2,
                              vb::format(o.AnniversaryDate, QStringLiteral("(ddd) mmm/dd/yy")));
        const qint64 fromToday = now.daysTo(o.AnniversaryDate);
        if (fromToday == 0)
            m_grid->setCellBackColor(row, 2, kTodayBack);
        else if (fromToday < 0)
            m_grid->setCellForeColor(row, 2, kPastText);
        m_grid->setTextMatrix(row, 5, vb::format(o.AnniversaryDate, QStringLiteral("yyyy/mm/dd")));
        if (o.Description)
            m_grid->setTextMatrix(row, 3, *o.Description);
        m_grid->setTextMatrix(row, 4, QString::number(o.AnniversaryDatesID));
    }
    for (int row = 0; row < m_grid->rows(); ++row) {
        if (QTableWidgetItem* item = m_grid->item(row, 2))
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_loading = false;
    core::SubSelectGridRow(*m_grid, 4, g.gCurrentAnniversaryDatesID, 3, 0, false, false);
    Grid_SelChange();
}

void Anniversary::SubFormatSize(bool& /*compact*/)
{
    // The stretched rows take their height from the main window; the others
    // are the list's own size.
    const auto& g = core::app();
    core::MainFrame* frame = core::MainFrame::instance();
    const int mainHeight = frame ? frame->frameRectTwips().height() : 0;
    const int left = g.gWindow2 ? 4910 : 10;
    const int top = g.gStretch && !g.gWindow2 ? 2800 : 10;
    const int height = g.gStretch ? mainHeight - top - 740 : 2750;
    setLeftTwips(left);
    setTopTwips(top);
    setHeightTwips(std::max(0, height));
}

void Anniversary::DatePick_Change()
{
    SubClearGrid();
    core::app().gAnniversaryListDate = m_datePick->date();
    const int position = m_listing->currentIndex();
    fillPeriods(m_datePick->date());
    if (position >= 0) {
        m_listing->setCurrentIndex(position);
        Listing_Click();
    }
}

void Anniversary::DatePick_Click()
{
    SubLoadAnniversaries();
}

void Anniversary::CButton_Click()
{
    SubLoadAnniversaries();
}

void Anniversary::Listing_Click()
{
    core::app().gAnniversaryListMode = m_listing->currentIndex();
    SubClearGrid();
    SubLoadAnniversaries();
}

void Anniversary::SearchText_Change()
{
    // A changed search takes effect at the next load.
    SubClearGrid();
}

void Anniversary::Form_KeyDown(int keyCode)
{
    if (keyCode == kKeyUp) {
        core::SubShowChildWindow(this, false, false);
    } else if (keyCode == kKeyDown) {
        core::SubShowChildWindow(this, false, false);
        m_grid->setFocus();
    }
}

void Anniversary::Grid_DblClick()
{
    if (m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    auto& g = core::app();
    g.gCurrentAnniversaryID = m_grid->textMatrix(m_grid->row(), 0).toLongLong();
    g.gCurrentAnniversaryDatesID = m_grid->textMatrix(m_grid->row(), 4).toLongLong();
    core::SubShowChildWindow(core::loadChild(QStringLiteral("AnniversaryProps")), false, true);
}

void Anniversary::Grid_MouseDown(Qt::MouseButton button)
{
    // With the tall layout the right button closes the open property window.
    if (button == Qt::RightButton && core::app().gStretch)
        core::SubShowChildWindow(this, false, false);
}

void Anniversary::Grid_MouseMove(Qt::MouseButtons buttons)
{
    if (m_grid->rows() >= 1 && (buttons & Qt::LeftButton) && m_grid->mouseRow() >= 0) {
        const int row = m_grid->mouseRow();
        m_grid->setRow(row);
        m_grid->setRowSel(row);
        m_grid->setCol(3);
        m_grid->setColSel(3);
    }
    if (core::app().gStretch) {
        if (core::MainFrame* frame = core::MainFrame::instance())
            frame->setStatusMessage(kStretchHint);
    }
}

void Anniversary::Grid_SelChange()
{
    if (m_loading || m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    placeMarker();
}

void Anniversary::Grid_Scroll()
{
    if (!m_grid->isVisible() || m_grid->rows() < 1)
        return;
    placeMarker();
}

void Anniversary::placeMarker()
{
    const int row = m_grid->row();
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 3));
    const bool visible = row >= 0 && cell.isValid() && m_grid->viewport()->rect().intersects(cell);
    if (!visible) {
        m_rowMarker->hide();
        return;
    }
    const QPoint origin = m_grid->viewport()->mapTo(this, QPoint(0, cell.bottom()));
    const int inset = pxX(250);
    m_rowMarker->setGeometry(m_grid->x() + inset, origin.y() - pxY(30) + 1,
                             std::max(0, m_grid->width() - 2 * inset), 2);
    m_rowMarker->show();
    m_rowMarker->raise();
}

bool Anniversary::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: seen once, on the control that has the focus.
        const QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && (focus == this || isAncestorOf(focus));
        if (focusHere ? watched == focus : watched == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up)
                Form_KeyDown(kKeyUp);
            else if (key == Qt::Key_Down)
                Form_KeyDown(kKeyDown);
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == m_grid->viewport())
            Grid_MouseDown(static_cast<QMouseEvent*>(event)->button());
        break;
    case QEvent::MouseMove:
        if (watched == m_grid->viewport())
            Grid_MouseMove(static_cast<QMouseEvent*>(event)->buttons());
        break;
    default:
        break;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace zarno::planner

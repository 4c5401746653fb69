#include "tasks/Tasks.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "tasks/TaskGrid.h"
#include "tasks/TaskLook.h"
#include "tasks/TaskRules.h"
#include "tasks/TaskStore.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zarno::tasks {

namespace {

int px(int twips)
{
    return twips::toPixels(twips, twips::perPixelX());
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QPixmap doneMark()
{
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawPolyline(QList<QPointF>{{2, 7}, {5, 10}, {11, 3}});
    return pixmap;
}

QPixmap markerBands()
{
    QPixmap pixmap(64, 5);
    QPainter p(&pixmap);
    QLinearGradient bands(0, 0, 0, 5);
    bands.setColorAt(0, QColor(64, 64, 64));
    bands.setColorAt(1, QColor(208, 208, 208));
    p.fillRect(pixmap.rect(), bands);
    return pixmap;
}

constexpr int kColumnWidths[Tasks::kColumns] = {0, 300, 300, 3300, 1100, 0, 0, 0, 0};

} // namespace

Tasks::Tasks(QWidget* parent) : ChildWindow(QStringLiteral("Tasks"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Tasks"));
    setFont(designFont());
    setMinimumSize(px(4875), px(2730));
    resize(px(4875), px(2730));

    m_label1 = new QLabel(QStringLiteral("Show"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(m_label1, 30, 30, 495, 285);

    m_dropList = new QComboBox(this);
    m_dropList->setObjectName(QStringLiteral("DropList"));
    m_dropList->addItems(filterEntries());
    placeTwips(m_dropList, 510, 30, 1665, 315);
    connect(m_dropList, &QComboBox::activated, this, [this] { DropList_Click(); });

    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("SearchText"));
    placeTwips(m_searchText, 2220, 30, 2295, 315);
    connect(m_searchText, &QLineEdit::textEdited, this, [this] { SearchText_Change(); });
    m_searchText->installEventFilter(this);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("Button"));
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh"),
                                       style()->standardIcon(QStyle::SP_BrowserReload)));
    m_button->setIconSize(QSize(16, 16));
    m_button->setToolTip(QStringLiteral("Reload"));
    placeTwips(m_button, 4560, 30, 285, 315);
    connect(m_button, &QToolButton::clicked, this, &Tasks::Button_Click);

    m_grid = new TaskGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setCols(kColumns);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    placeTwips(m_grid, 30, 420, 4815, 2280);
    m_grid->onMouseDown = [this](Qt::MouseButton b) {
        Grid_MouseDown(b);
    };
    m_grid->onMouseMove = [this](Qt::MouseButtons b) {
        Grid_MouseMove(b);
    };
    m_grid->onMouseUp = [this] {
        Grid_MouseUp();
    };
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Grid_DblClick(); });
    connect(m_grid, &FlexGrid::selChange, this, &Tasks::Grid_SelChange);
    connect(m_grid, &FlexGrid::scrolled, this, &Tasks::Grid_Scroll);
    m_grid->installEventFilter(this);

    m_priorityList = new QListWidget(this);
    m_priorityList->setObjectName(QStringLiteral("PriorityList"));
    placeTwips(m_priorityList, 30, 420, 555, 2280);
    m_priorityList->hide();
    connect(m_priorityList, &QListWidget::itemDoubleClicked, this,
            [this] { PriorityList_DblClick(); });
    m_priorityList->installEventFilter(this);

    m_rowMarker = new QLabel(this);
    m_rowMarker->setObjectName(QStringLiteral("RowMarker"));
    m_rowMarker->setPixmap(markerBands());
    m_rowMarker->setScaledContents(true);
    m_rowMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rowMarker->hide();

    m_pic = new QLabel(this);
    m_pic->setObjectName(QStringLiteral("Pic"));
    m_pic->setPixmap(doneMark());
    placeTwips(m_pic, 5100, 120, 195, 195);
    m_pic->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Tasks::Timer_Timer);
}

FlexGrid* Tasks::Grid() const
{
    return m_grid;
}

void Tasks::Form_Load()
{
    auto& g = core::app();
    m_dropList->setCurrentIndex(0);
    m_dropList->setCurrentIndex(g.gTaskFilterIndex);
    m_searchText->setText(g.gTaskSearchText);
    if (g.gCurrentTaskID > 0 && g.gTaskFilterReset) {
        g.gTaskFilterReset = false;
        m_dropList->setCurrentIndex(kNotCompletedFilter);
        m_searchText->clear();
    }
    m_priorityList->clear();
    m_priorityList->addItems(priorityEntries());
    SubLoadToDo();
}

void Tasks::closeEvent(QCloseEvent* event)
{
    auto& g = core::app();
    g.gTaskFilterIndex = m_dropList->currentIndex();
    g.gTaskSearchText = m_searchText->text();
    ChildWindow::closeEvent(event);
}

void Tasks::emptyGrid()
{
    m_grid->clearContents();
    m_grid->setRows(0);
    m_rowMarker->hide();
}

void Tasks::SubLoadToDo()
{
    m_loading = true;
    m_rowMarker->hide();
    emptyGrid();
    for (int c = 0; c < kColumns; ++c) {
        m_grid->setColWidthTwips(c, kColumnWidths[c]);
        m_grid->setColumnHidden(c, kColumnWidths[c] == 0);
    }
    m_grid->verticalHeader()->setMinimumSectionSize(px(290));
    m_grid->verticalHeader()->setDefaultSectionSize(px(290));
    std::vector<TaskListRow> rows;
    bool opened = true;
    try {
        TaskStore store(core::database(), core::app().gCurrentUserID);
        store.forEachTask(m_dropList->currentIndex(), m_searchText->text(),
                          [&](const TaskListRow& row) { rows.push_back(row); });
    } catch (const db::DbError& e) {
        // Rows read before a failure stay; a list that never opened stays
        // empty, with no row selected.
        opened = !rows.empty();
        core::SubShowError(e.number(), e.description(),
                           opened ? QStringLiteral("Error reading ToDo list data!")
                                  : QStringLiteral("Error loading ToDo list!"));
    }
    // The grid is filled in one go: growing it row by row relays it out for
    // every row.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRows(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        fillRow(r, rows[size_t(r)]);
    m_grid->setUpdatesEnabled(true);
    m_loading = false;
    if (opened)
        core::SubSelectGridRow(*m_grid, ColId, core::app().gCurrentTaskID, ColDescription,
                               ColDescription, true, false);
    Grid_SelChange();
}

void Tasks::fillRow(int row, const TaskListRow& t)
{
    const TaskRecord& task = t.task;
    m_grid->setTextMatrix(row, ColId, QString::number(task.TaskID));
    m_grid->setTextMatrix(row, ColDone, QString());
    if (task.completion)
        m_grid->setCellPicture(row, ColDone, m_pic->pixmap());
    m_grid->setTextMatrix(row, ColPriority, task.priority);
    m_grid->setTextMatrix(row, ColDescription, task.Description);
    const QString performance = t.performance ? QString::number(*t.performance) : QString();
    const DueCell due = dueCell(task.completion.has_value(), performance, t.dueDays);
    m_grid->setTextMatrix(row, ColDue, due.text);
    if (due.back)
        m_grid->setCellBackColor(row, ColDue, *due.back);
    if (due.fore)
        m_grid->setCellForeColor(row, ColDue, *due.fore);
    if (QTableWidgetItem* cell = m_grid->item(row, ColDue))
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_grid->setTextMatrix(row, ColPerformance, performance);
    m_grid->setTextMatrix(row, ColCompletion, gridDateText(task.completion));
    m_grid->setTextMatrix(row, ColDueDate, gridDateText(task.due));
    m_grid->setTextMatrix(row, ColAssigned, gridDateText(task.assigned));
}

void Tasks::Button_Click()
{
    SubLoadToDo();
}

void Tasks::DropList_Click()
{
    emptyGrid();
    Button_Click();
}

void Tasks::DropList_Change()
{
    emptyGrid();
}

void Tasks::SearchText_Change()
{
    emptyGrid();
}

void Tasks::setFilter(int index)
{
    m_dropList->setCurrentIndex(index);
    DropList_Click();
}

bool Tasks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_searchText && key->text() == QLatin1String("'")) {
            dialogs::beep();
            return true;
        }
        // The window sees the arrow keys before its controls.
        Form_KeyDown(key->key());
    } else if (event->type() == QEvent::FocusOut && watched == m_priorityList) {
        PriorityList_LostFocus();
    }
    return ChildWindow::eventFilter(watched, event);
}

void Tasks::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(event->key());
    ChildWindow::keyPressEvent(event);
}

void Tasks::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    const int height = std::max(0, this->height() - m_grid->y() - px(50));
    m_grid->resize(m_grid->width(), height);
    m_priorityList->resize(m_priorityList->width(), height);
}

} // namespace zarno::tasks

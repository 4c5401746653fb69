#include "planner/EventProps.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/Calendar.h"
#include "planner/PlannerFormat.h"
#include "planner/PlannerStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarno::planner {

namespace {

// The narrow main window's width less the left margin and both borders.
constexpr int kNarrowWidth = 6810 - 10 - 60;

const QStringList kRepeatEntries{QStringLiteral("Day"), QStringLiteral("Week"),
                                 QStringLiteral("Month"), QStringLiteral("Year")};
const QStringList kLeadEntries{QStringLiteral("Minutes"), QStringLiteral("Hours"),
                               QStringLiteral("Days"), QStringLiteral("Weeks"),
                               QStringLiteral("Months")};
const QStringList kLeadUnits{QStringLiteral("n"), QStringLiteral("h"), QStringLiteral("d"),
                             QStringLiteral("ww"), QStringLiteral("m")};

void showDbError(const db::DbError& e, const QString& message)
{
    core::SubShowError(e.number(), e.description(), message);
}

} // namespace

std::pair<QTime, QTime> widenSelection(QTime start, QTime end)
{
    const QTime lastStart(23, 55);
    const QTime lastMinute(23, 59);
    if (start.hour() != end.hour() || start.minute() != end.minute())
        return {start, end};
    if (start.hour() == 23 && start.minute() == 55)
        return {start, lastMinute};
    if (start.hour() == 23 && start.minute() == 59)
        return {lastStart, lastMinute};
    return {start, start.addSecs(5 * 60)};
}

EventProps::EventProps(QWidget* parent)
    : ChildWindow(QStringLiteral("EventProps"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Event"));
    auto* layout = new QVBoxLayout(this);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save "), 1, false);
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Delete"), 2, false);
    layout->addWidget(m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });

    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (int i = 0; i < 2; ++i) {
        m_textInp[i] = new QLineEdit(this);
        m_textInp[i]->setObjectName(QStringLiteral("TextInp%1").arg(i));
        m_combo[i] = new QComboBox(this);
        m_combo[i]->setObjectName(QStringLiteral("Combo%1").arg(i));
        m_datePick[i] = new QDateEdit(this);
        m_datePick[i]->setObjectName(QStringLiteral("DatePick%1").arg(i));
        m_datePick[i]->setDisplayFormat(QStringLiteral("(ddd) MMM-dd-yyyy"));
        m_datePick[i]->setCalendarPopup(true);
        connect(m_datePick[i], &QDateEdit::dateChanged, this, [this, i] { DatePick_Change(i); });
    }
    for (int i = 0; i < 6; ++i) {
        m_notifyDate[i] = new QLabel(this);
        m_notifyDate[i]->setObjectName(QStringLiteral("NotifyDate%1").arg(i));
    }
    m_duration = new QLabel(this);
    m_duration->setObjectName(QStringLiteral("Duration"));
    m_combo[1]->addItems(kRepeatEntries);
    m_combo[0]->addItems(kLeadEntries);
    // The lead is a whole number of the chosen unit.
    m_textInp[1]->setValidator(new QIntValidator(0, 99999, m_textInp[1]));

    // Two fields a row: the window fits the short main window whole.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    form->addRow(grid);
    auto label = [this](const QString& caption) {
        return new QLabel(caption, this);
    };
    auto pair = [this](QWidget* a, QWidget* b) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(a);
        h->addWidget(b);
        return box;
    };
    grid->addWidget(label(QStringLiteral("Description")), 0, 0);
    grid->addWidget(m_textInp[0], 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Date of event")), 1, 0);
    grid->addWidget(pair(m_datePick[0], m_notifyDate[2]), 1, 1);
    grid->addWidget(label(QStringLiteral("Repeat every...")), 1, 2);
    grid->addWidget(pair(m_combo[1], m_notifyDate[3]), 1, 3);
    grid->addWidget(label(QStringLiteral("First/Last date")), 2, 0);
    grid->addWidget(m_notifyDate[0], 2, 1);
    grid->addWidget(m_datePick[1], 2, 3);
    grid->addWidget(label(QStringLiteral("Notice")), 3, 0);
    grid->addWidget(pair(m_textInp[1], m_combo[0]), 3, 1);
    grid->addWidget(label(QStringLiteral("Alarm time")), 3, 2);
    grid->addWidget(m_notifyDate[1], 3, 3);
    grid->addWidget(label(QStringLiteral("Start time")), 4, 0);
    grid->addWidget(m_notifyDate[4], 4, 1);
    grid->addWidget(label(QStringLiteral("End time")), 4, 2);
    grid->addWidget(pair(m_notifyDate[5], m_duration), 4, 3);
    // Tab walks the inputs as they stand, row by row.
    setTabOrder(m_textInp[0], m_datePick[0]);
    setTabOrder(m_datePick[0], m_combo[1]);
    setTabOrder(m_combo[1], m_datePick[1]);
    setTabOrder(m_datePick[1], m_textInp[1]);
    setTabOrder(m_textInp[1], m_combo[0]);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // Inside the narrow main window, with its borders and the left margin.
    setMaximumWidth(twips::toPixels(kNarrowWidth, twips::perPixelX()));
}

void EventProps::Form_Load()
{
    SubLoadRecord();
}

void EventProps::SubEnableInput(bool enable)
{
    for (int i = 0; i < 2; ++i) {
        m_textInp[i]->setEnabled(enable);
        m_combo[i]->setEnabled(enable);
        m_datePick[i]->setEnabled(enable);
    }
}

void EventProps::SubClearInputs()
{
    const QDate today = Clock::instance().today();
    for (int i = 0; i < 2; ++i) {
        m_textInp[i]->clear();
        m_combo[i]->setCurrentIndex(0);
        QSignalBlocker block(m_datePick[i]);
        m_datePick[i]->setDate(today);
    }
    m_duration->clear();
    for (QLabel* label : m_notifyDate)
        label->clear();
}

void EventProps::SubLoadRecord()
{
    auto& g = core::app();
    m_loaded = false;
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f"), 0, 0);
    SubEnableInput(false);
    SubClearInputs();
    m_combo[1]->hide();
    m_notifyDate[3]->show();
    m_datePick[0]->hide();
    m_notifyDate[2]->show();
    m_firstDateText.clear();
    m_storedLast = QDate();
    m_plannerID = g.gSelectedPlannerID;
    m_elementID = g.gSelectedElementID;
    m_loadedDay = QDate();

    PlannerStore store(core::database());
    try {
        if (const auto span = store.firstLast(m_plannerID)) {
            m_firstDateText = formatLongDate(span->First);
            m_storedLast = span->Last;
            // A series of one date may still be given a repeat interval.
            if (span->First == span->Last) {
                m_notifyDate[3]->hide();
                m_combo[1]->show();
            }
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error getting first and last date of event!"));
        showDbError(e, QStringLiteral("Error loading event record!"));
        return;
    }
    std::optional<Occurrence> occurrence;
    try {
        occurrence = store.occurrence(m_elementID);
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error loading event record!"));
        return;
    }
    if (occurrence)
        loadSaved(*occurrence);
    else
        prepareNew();
}

void EventProps::loadSaved(const Occurrence& o)
{
    m_isNew = false;
    m_loadedDay = o.PlannerDate;
    m_taskLink = o.TaskLink;
    m_textInp[0]->setText(o.TaskLink != 0 ? o.Description : o.PlannerText);
    m_combo[1]->setCurrentIndex(std::clamp(o.Repeatflag, 0, 3));
    m_notifyDate[3]->setText(m_combo[1]->currentText());
    m_textInp[1]->setText(QString::number(qint64(o.AlarmLeadValue.value_or(0))));
    m_combo[0]->setCurrentIndex(std::max(0, int(kLeadUnits.indexOf(o.AlarmLeadUnit))));
    {
        QSignalBlocker block0(m_datePick[0]);
        QSignalBlocker block1(m_datePick[1]);
        m_datePick[0]->setDate(o.PlannerDate);
        m_datePick[1]->setDate(m_storedLast.isValid() ? m_storedLast : o.PlannerDate);
    }
    m_notifyDate[2]->setText(formatLongDate(o.PlannerDate));
    m_notifyDate[1]->setText(formatLongDateTime(o.NoticeDate));
    m_notifyDate[4]->setText(formatTime(o.StartTime));
    m_notifyDate[5]->setText(formatTime(o.EndTime));
    m_notifyDate[0]->setText(m_firstDateText);
    m_duration->setText(o.Duration);
    m_loaded = true;
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2t"), 0, 0);
    // The delete dialog is not part of the program yet.
    if (!WindowRegistry::instance().hasFactory(QStringLiteral("DeleteEvent")))
        m_toolbar->setButtonEnabled(2, false);
    SubEnableInput(true);
}

void EventProps::prepareNew()
{
    auto& g = core::app();
    m_isNew = true;
    m_taskLink = 0;
    m_textInp[0]->setText(g.gDragTaskID != 0 ? g.gDragTaskText : QStringLiteral("New event"));
    const QDate day = g.gPlannerDate.value_or(Clock::instance().today());
    {
        QSignalBlocker block0(m_datePick[0]);
        QSignalBlocker block1(m_datePick[1]);
        m_datePick[0]->setDate(day);
        m_datePick[1]->setDate(day);
    }
    m_notifyDate[0]->setText(formatLongDate(day));
    m_notifyDate[2]->hide();
    m_datePick[0]->show();
    const auto [start, end] = widenSelection(g.gSelectionStart, g.gSelectionEnd);
    g.gSelectionStart = start;
    g.gSelectionEnd = end;
    m_notifyDate[4]->setText(formatTime(start));
    m_notifyDate[5]->setText(formatTime(end));
    m_notifyDate[3]->hide();
    m_combo[1]->show();
    m_combo[1]->setCurrentIndex(0);
    m_textInp[1]->setText(QStringLiteral("0"));
    m_combo[0]->setCurrentIndex(0);
    m_loaded = true;
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t"), 0, 0);
    SubEnableInput(true);
    m_textInp[0]->selectAll();
    m_textInp[0]->setFocus();
}

void EventProps::DatePick_Change(int /*index*/)
{
    if (m_datePick[1]->date() < m_datePick[0]->date()) {
        QSignalBlocker block(m_datePick[1]);
        m_datePick[1]->setDate(m_datePick[0]->date());
    }
}

void EventProps::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Save")) {
        save();
    } else if (key == QLatin1String("Delete")) {
        // Shown beside the editor: the window manager would close it.
        if (core::ChildWindow* dialog = core::loadChild(QStringLiteral("DeleteEvent")))
            dialog->showChild(true);
    }
}

void EventProps::save()
{
    if (!m_loaded)
        return;
    auto& g = core::app();
    EventSave request;
    request.plannerID = m_isNew ? 0 : m_plannerID;
    request.userLink = g.gCurrentUserID;
    request.taskLink = m_isNew ? g.gDragTaskID : m_taskLink;
    request.text = m_textInp[0]->text();
    request.repeatflag = m_combo[1]->currentIndex();
    request.alarmLeadValue = m_textInp[1]->text();
    if (m_combo[0]->currentIndex() >= 0)
        request.alarmLeadUnit = kLeadUnits.value(m_combo[0]->currentIndex());
    request.firstDate = m_datePick[0]->date();
    request.storedLastDate = m_storedLast;
    request.newLastDate = m_datePick[1]->date();
    request.startTime = parseTime(m_notifyDate[4]->text());
    request.endTime = parseTime(m_notifyDate[5]->text());

    EventSaveResult result;
    try {
        result = PlannerStore(core::database()).saveEvent(request);
    } catch (const EventSaveError& e) {
        for (const QString& message : saveFailureMessages(e.effect(), e.step()))
            showDbError(e, message);
        // Nothing was written: what the user typed, and the task a new event
        // is made from, stay for another try.
        return;
    }
    g.gDragTaskID = 0;
    g.gDragTaskText.clear();
    g.gSelectedPlannerID = result.plannerID;
    g.gSelectedElementID = m_elementID != 0 ? m_elementID : result.firstElementID;
    SubLoadRecord();
    reloadPlanner();
}

void EventProps::reloadPlanner()
{
    if (auto* calendar =
            qobject_cast<Calendar*>(core::findChildWindow(QStringLiteral("Calendar")))) {
        int index = core::app().gSelectedEventIndex;
        calendar->SubLoadPlanner(index);
    }
}

} // namespace zarno::planner

#include "planner/AnniversaryProps.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/Anniversary.h"
#include "planner/AnniversaryStore.h"
#include "planner/PlannerFormat.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/VbDate.h"
#include "platform/VbFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace zarno::planner {

namespace {

const QStringList kRepeatEntries{QStringLiteral("Day"), QStringLiteral("Week"),
                                 QStringLiteral("Month"), QStringLiteral("Year")};
const QStringList kLeadEntries{QStringLiteral("Days"), QStringLiteral("Weeks"),
                               QStringLiteral("Months")};
const QStringList kLeadUnits{QStringLiteral("d"), QStringLiteral("ww"), QStringLiteral("m")};

void showDbError(const db::DbError& e, const QString& message)
{
    core::SubShowError(e.number(), e.description(), message);
}

void showNotFound()
{
    dialogs::msgBox(QStringLiteral("Error binding anniversary record!"), dialogs::vbExclamation,
                    QStringLiteral("Data read error"));
}

// The list reloads after a change; a closed list is loaded hidden, so that
// its next showing has the period and date a save set.
void reloadList()
{
    if (auto* list = qobject_cast<Anniversary*>(core::loadChild(QStringLiteral("Anniversary"))))
        list->SubLoadAnniversaries();
}

} // namespace

QString noticePreview(const QDate& date, const QString& leadText, int unitPosition)
{
    const QString unit = kLeadUnits.value(unitPosition, QStringLiteral("d"));
    const double lead = vb::val(leadText);
    if (!std::isfinite(lead) || std::fabs(lead) > 1.0e7)
        return {};
    const QDate notice = vb::dateAdd(QStringView(unit), -vb::wholeSteps(lead), date);
    if (!notice.isValid())
        return {};
    return vb::format(notice, QStringLiteral("(ddd) mmm/dd/yyyy"));
}

AnniversaryProps::AnniversaryProps(QWidget* parent)
    : ChildWindow(QStringLiteral("AnniversaryProps"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Anniversary"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save "), 1, false);
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Delete"), 2, false);
    layout->addWidget(m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });

    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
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
        fitDatePicker(m_datePick[i]);
        connect(m_datePick[i], &QDateEdit::dateChanged, this, [this, i] { DatePick_Change(i); });
        connect(m_combo[i], &QComboBox::activated, this, [this, i] { Combo_Click(i); });
        connect(m_textInp[i], &QLineEdit::textChanged, this, [this, i] { TextInp_Change(i); });
    }
    for (int i = 0; i < 4; ++i) {
        m_notifyDate[i] = new QLabel(this);
        m_notifyDate[i]->setObjectName(QStringLiteral("NotifyDate%1").arg(i));
    }
    m_combo[1]->addItems(kRepeatEntries);
    m_combo[0]->addItems(kLeadEntries);

    auto row = [this](QWidget* a, QWidget* b) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        return box;
    };
    form->addRow(QStringLiteral("Description"), m_textInp[0]);
    form->addRow(QStringLiteral("Date of anniversary"), row(m_datePick[0], m_notifyDate[2]));
    form->addRow(QStringLiteral("First/Last date"), row(m_notifyDate[0], m_datePick[1]));
    form->addRow(QStringLiteral("Repeat every..."), row(m_combo[1], m_notifyDate[3]));
    form->addRow(QStringLiteral("Notice"), row(m_textInp[1], m_combo[0]));
    form->addRow(QStringLiteral("Start of next notification"), m_notifyDate[1]);
}

void AnniversaryProps::Form_Load()
{
    SubLoadRecord();
}

void AnniversaryProps::SubEnableInput(bool enable)
{
    for (int i = 0; i < 2; ++i) {
        m_textInp[i]->setEnabled(enable);
        m_combo[i]->setEnabled(enable);
        m_datePick[i]->setEnabled(enable);
    }
}

void AnniversaryProps::SubClearInputs()
{
    const QDate today = Clock::instance().today();
    const bool wasLoading = m_loadingFlag;
    m_loadingFlag = true;
    for (int i = 0; i < 2; ++i) {
        m_textInp[i]->clear();
        m_combo[i]->setCurrentIndex(0);
        m_datePick[i]->setDate(today);
    }
    m_notifyDate[0]->clear();
    m_notifyDate[1]->clear();
    m_loadingFlag = wasLoading;
}

void AnniversaryProps::SubLoadRecord()
{
    m_state = State::Loading;
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f"), 0, 0);
    SubEnableInput(false);
    SubClearInputs();
    m_combo[1]->hide();
    m_notifyDate[3]->show();
    m_datePick[0]->hide();
    m_notifyDate[2]->show();
    m_firstDateText.clear();
    m_storedLast = QDate();
    const auto& g = core::app();
    m_anniversaryID = g.gCurrentAnniversaryID;
    m_datesID = g.gCurrentAnniversaryDatesID;
    if (m_datesID > 0)
        loadSaved();
    else
        prepareNew();
}

void AnniversaryProps::loadSaved()
{
    const qint64 user = core::app().gCurrentUserID;
    AnniversaryStore store(core::database());
    m_loadingFlag = true;
    try {
        if (const auto span = store.firstLast(user, m_anniversaryID)) {
            m_firstDateText = formatLongDate(span->First);
            m_storedLast = span->Last;
            // A series of one date may still be given a repeat interval.
            if (span->First == span->Last) {
                m_notifyDate[3]->hide();
                m_combo[1]->show();
            }
        } else {
            m_storedLast = Clock::instance().today();
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error obtaining anniversary date range!"));
    }
    std::optional<AnniversaryOccurrence> occurrence;
    try {
        occurrence = store.occurrence(user, m_datesID);
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error loading anniversary record!"));
        m_state = State::Failed;
        m_loadingFlag = false;
        return;
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2f"), 0, 0);
    if (occurrence) {
        showOccurrence(*occurrence);
        m_state = State::Saved;
        SubEnableInput(true);
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2t"), 0, 0);
    } else {
        m_state = State::Missing;
    }
    m_loadingFlag = false;
}

void AnniversaryProps::showOccurrence(const AnniversaryOccurrence& o)
{
    m_anniversaryID = o.AnniversaryID;
    m_storedDescription = o.Description.value_or(QString());
    m_textInp[0]->setText(m_storedDescription);
    m_combo[1]->setCurrentIndex(std::clamp(o.Repeatflag, 0, 3));
    m_notifyDate[3]->setText(m_combo[1]->currentText());
    const double lead = o.AlarmLeadValue.value_or(0);
    m_textInp[1]->setText(lead == std::floor(lead) ? QString::number(qint64(lead))
                                                   : QString::number(lead));
    m_combo[0]->setCurrentIndex(std::max(0, int(kLeadUnits.indexOf(o.AlarmLeadUnit))));
    m_datePick[0]->setDate(o.AnniversaryDate);
    m_notifyDate[2]->setText(formatLongDate(o.AnniversaryDate));
    m_notifyDate[1]->setText(formatLongDate(o.NoticeDate));
    m_notifyDate[0]->setText(m_firstDateText);
    m_datePick[1]->setDate(m_storedLast.isValid() ? m_storedLast : o.AnniversaryDate);
}

void AnniversaryProps::prepareNew()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t"), 0, 0);
    m_state = State::New;
    m_anniversaryID = 0;
    m_storedDescription.clear();
    const QDate today = Clock::instance().today();
    m_notifyDate[2]->hide();
    m_datePick[0]->setDate(today);
    m_datePick[0]->show();
    m_notifyDate[3]->hide();
    m_datePick[1]->setDate(today);
    m_textInp[1]->setText(QStringLiteral("0"));
    m_combo[1]->show();
    SubEnableInput(true);
    m_textInp[0]->setText(QStringLiteral("New anniversary"));
    m_textInp[0]->selectAll();
    m_textInp[0]->setFocus();
    SubCalcNextNotice();
}

void AnniversaryProps::SubCalcNextNotice()
{
    if (m_loadingFlag)
        return;
    const QDate date = m_datePick[0]->date();
    m_notifyDate[0]->setText(vb::format(date, QStringLiteral("(ddd) mmm/dd/yyyy")));
    m_notifyDate[1]->setText(noticePreview(date, m_textInp[1]->text(), m_combo[0]->currentIndex()));
}

void AnniversaryProps::DatePick_Change(int /*index*/)
{
    if (m_datePick[1]->date() < m_datePick[0]->date())
        m_datePick[1]->setDate(m_datePick[0]->date());
    SubCalcNextNotice();
}

void AnniversaryProps::Combo_Click(int /*index*/)
{
    SubCalcNextNotice();
}

void AnniversaryProps::TextInp_Change(int /*index*/)
{
    SubCalcNextNotice();
}

void AnniversaryProps::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Save"))
        save();
    else if (key == QLatin1String("Delete") && m_state == State::Saved)
        deleteOccurrence();
}

void AnniversaryProps::save()
{
    if (m_state == State::Missing) {
        // Nothing was read, so nothing is written for it.
        showNotFound();
        return;
    }
    if (m_state != State::New && m_state != State::Saved)
        return;
    auto& g = core::app();
    AnniversarySave request;
    request.anniversaryID = m_state == State::New ? 0 : m_anniversaryID;
    request.userLink = g.gCurrentUserID;
    request.description = m_textInp[0]->text();
    request.repeatflag = m_combo[1]->currentIndex();
    request.alarmLeadValue = m_textInp[1]->text();
    if (m_combo[0]->currentIndex() >= 0 && m_combo[0]->currentIndex() < kLeadUnits.size())
        request.alarmLeadUnit = kLeadUnits.value(m_combo[0]->currentIndex());
    request.firstDate = m_datePick[0]->date();
    request.storedLastDate = m_storedLast;
    request.newLastDate = m_datePick[1]->date();

    AnniversarySaveResult result;
    try {
        result = AnniversaryStore(core::database()).save(request);
    } catch (const db::DbError& e) {
        if (e.number() == kErrNoCurrentRecord) {
            showNotFound();
        } else {
            // Nothing was stored: the window keeps what was typed.
            showDbError(e, QStringLiteral("Error adding dates to anniversary!"));
        }
        return;
    }
    g.gCurrentAnniversaryID = result.anniversaryID;
    if (m_state == State::New || g.gCurrentAnniversaryDatesID <= 0)
        g.gCurrentAnniversaryDatesID = result.firstDatesID;
    else
        g.gCurrentAnniversaryDatesID = m_datesID;
    // The list next opens on the month of the saved date.
    g.gAnniversaryListMode = 1;
    g.gAnniversaryListDate = request.firstDate;
    SubLoadRecord();
    reloadList();
}

void AnniversaryProps::deleteOccurrence()
{
    if (dialogs::msgBox(QStringLiteral("Delete ") + m_storedDescription,
                        dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete anniversary")) != dialogs::vbYes)
        return;
    try {
        const auto result =
            AnniversaryStore(core::database())
                .deleteOccurrence(core::app().gCurrentUserID, m_anniversaryID, m_datesID);
        if (result == AnniversaryDeleteResult::NotFound)
            showNotFound();
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error deleting anniversary record!"));
    }
    core::SubShowChildWindow(core::loadChild(QStringLiteral("Anniversary")), false, false);
    reloadList();
}

} // namespace zarno::planner

#include "planner/ChangeEventTime.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/Calendar.h"
#include "planner/OccurrenceStore.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QTimer>

namespace zarno::planner {

namespace {
constexpr int kTops[4] = {30, 600, 1170, 1740};
}

ChangeEventTime::ChangeEventTime()
    : ScopeDialog(QStringLiteral("ChangeEventTime"), QStringLiteral("Make &change"), kTops, 4635,
                  QRect(3600, 2310, 1215, 345))
{
    setWindowTitle(QStringLiteral("Change event time"));
    BtnOption(0)->setChecked(true);
}

void ChangeEventTime::Form_Load()
{
    auto& g = core::app();
    // The occurrence the planner has selected, on its own date, with its
    // times as the planner loaded them.
    ScopeTarget target = plannerSelection();
    if (Calendar* calendar = loadedCalendar()) {
        for (const Occurrence& o : calendar->dayOccurrences()) {
            if (o.PlannerElementID == target.elementID) {
                target.day = o.PlannerDate;
                m_occurrenceStart = o.StartTime;
                m_occurrenceEnd = o.EndTime;
            }
        }
    }
    openOn(target);
    m_mode = ChangeMode(std::clamp(g.gTimeChangeMode, 1, 3));
    m_selectionStart = g.gSelectionStart;
    m_selectionEnd = g.gSelectionEnd;
    std::optional<FirstLast> span;
    try {
        PlannerStore store(core::database());
        if (!m_occurrenceStart.isValid()) {
            if (const auto o = store.occurrence(elementID())) {
                m_occurrenceStart = o->StartTime;
                m_occurrenceEnd = o->EndTime;
            }
        }
        span = store.firstLast(plannerID());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error obtaining date range of event!"));
        return;
    }
    if (!span)
        return;
    applyOptions(
        changeOptions(span, day(), changeModeText(m_mode, m_selectionStart, m_selectionEnd)));
}

void ChangeEventTime::CmdButton_Click(int index)
{
    if (index != 0)
        return;
    releasePlanner();
    applyChange();
    reloadPlanner(0);
    // Unloaded once this handler has returned.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

void ChangeEventTime::applyChange()
{
    auto& g = core::app();
    const NewTimes times =
        newEventTimes(m_mode, m_selectionStart, m_selectionEnd, m_occurrenceStart, m_occurrenceEnd);
    if (times.writesStart)
        g.gSelectionStart = times.start;
    const Scope scope = chosenScope().value_or(Scope::Only);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!OccurrenceStore(core::database())
                 .reschedule(plannerID(), elementID(), day(), scope, times)) {
            QGuiApplication::restoreOverrideCursor();
            dialogs::msgBox(QStringLiteral("Error binding event record!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
            return;
        }
    } catch (const db::DbError& e) {
        QGuiApplication::restoreOverrideCursor();
        core::SubShowError(e.number(), e.description(),
                           scope == Scope::Only ? QStringLiteral("Error saving changes for event!")
                                                : QStringLiteral("Error updating event times!"));
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zarno::planner

// The planner's Move button: a click goes to the current time, its menu
// hands the selected occurrence and rows to the reschedule dialog.
#include "planner/Calendar.h"

#include "core/ProgramVariables.h"
#include "core/WindowManager.h"
#include "planner/OccurrenceRules.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace zarno::planner {

using core::app;

namespace {
constexpr int kMoveButton = 1;
}

void Calendar::buildMoveMenu()
{
    m_toolbar->addMenuEntry(kMoveButton, QStringLiteral("&Start time"), QStringLiteral("Start"));
    m_toolbar->addMenuEntry(kMoveButton, QStringLiteral("&End time"), QStringLiteral("End"));
    m_toolbar->addMenuEntry(kMoveButton, QStringLiteral("&Fit to new time slot"),
                            QStringLiteral("Fit"));
    connect(m_toolbar, &Toolbar::buttonClicked, this, &Calendar::Toolbar_ButtonClick);
    connect(m_toolbar, &Toolbar::buttonDropDown, this, &Calendar::Toolbar_ButtonDropDown);
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });
}

void Calendar::Toolbar_ButtonClick(int button)
{
    if (m_toolbar->buttonKey(button) == QLatin1String("Move"))
        SubGoToCurrentTime();
}

void Calendar::Toolbar_ButtonDropDown(int button)
{
    if (button != kMoveButton)
        return;
    const int index = app().gSelectedEventIndex;
    const MoveMenu m =
        moveMenu(m_timegrid->row(), m_timegrid->rowSel(), index, labelTwips(index).top(), m_rhm);
    const bool enabled[3] = {m.start, m.end, m.fit};
    const QString captions[3] = {m.startCaption, m.endCaption, m.fitCaption};
    for (int i = 0; i < 3; ++i) {
        QAction* entry = m_toolbar->menuEntry(kMoveButton, i + 1);
        entry->setText(captions[i]);
        entry->setEnabled(enabled[i]);
    }
}

void Calendar::Toolbar_ButtonMenuClick(const QString& key)
{
    auto& g = app();
    const bool loaded = std::any_of(m_day.begin(), m_day.end(), [&](const Occurrence& o) {
        return o.PlannerElementID == g.gSelectedElementID;
    });
    if (!loaded) {
        dialogs::msgBox(QStringLiteral("Error binding event record!"), dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
        return;
    }
    if (key == QLatin1String("Start"))
        g.gTimeChangeMode = int(ChangeMode::Start);
    else if (key == QLatin1String("End"))
        g.gTimeChangeMode = int(ChangeMode::End);
    else if (key == QLatin1String("Fit"))
        g.gTimeChangeMode = int(ChangeMode::Fit);
    else
        return;
    // A dialog still open from an earlier choice gives way to this one.
    if (QWidget* open = WindowRegistry::instance().find(QStringLiteral("ChangeEventTime")))
        WindowRegistry::unload(open);
    if (core::ChildWindow* dialog = core::loadChild(QStringLiteral("ChangeEventTime")))
        core::SubShowChildWindow(dialog, false, false);
}

} // namespace zarno::planner

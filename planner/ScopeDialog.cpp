#include "planner/ScopeDialog.h"

#include "core/ProgramVariables.h"
#include "planner/Calendar.h"
#include "planner/CalendarParts.h"
#include "planner/WrappingOption.h"
#include "platform/Clock.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

namespace zarno::planner {

Calendar* loadedCalendar()
{
    return qobject_cast<Calendar*>(core::findChildWindow(QStringLiteral("Calendar")));
}

ScopeDialog::ScopeDialog(const QString& name, const QString& buttonCaption, const int (&tops)[4],
                         int optionWidth, const QRect& buttonTwips)
    : ChildWindow(name, Kind::Prop)
{
    // The designed captions fit their place in the small dialog font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_option[i] = new WrappingOption(this);
        m_option[i]->setObjectName(QStringLiteral("BtnOption%1").arg(i));
        group->addButton(m_option[i], i);
        setGeometryTwips(m_option[i], 120, tops[i], optionWidth, 495);
    }
    m_button = new QPushButton(buttonCaption, this);
    m_button->setObjectName(QStringLiteral("CmdButton0"));
    setGeometryTwips(m_button, buttonTwips.x(), buttonTwips.y(), buttonTwips.width(),
                     buttonTwips.height());
    connect(m_button, &QPushButton::clicked, this, [this] { CmdButton_Click(0); });
    m_size = QSize(pixelsX(optionWidth + 360), pixelsY(buttonTwips.bottom() + 120));
    resize(m_size);
}

ScopeDialog::~ScopeDialog()
{
    releasePlanner();
}

ScopeTarget plannerSelection()
{
    const auto& g = core::app();
    return {g.gSelectedPlannerID, g.gSelectedElementID,
            g.gPlannerDate.value_or(Clock::instance().today())};
}

void ScopeDialog::openOn(const ScopeTarget& target)
{
    auto& g = core::app();
    m_target = target;
    if (g.gStretch) {
        if (Calendar* calendar = loadedCalendar()) {
            calendar->setEnabled(false);
            m_disabledPlanner = calendar;
        }
    }
    for (QRadioButton* option : m_option)
        option->setEnabled(false);
    QCoreApplication::processEvents();
}

void ScopeDialog::applyOptions(const ScopeOptions& options)
{
    for (int i = 0; i < 4; ++i) {
        m_option[i]->setText(options[size_t(i)].caption);
        m_option[i]->setEnabled(options[size_t(i)].enabled);
    }
}

std::optional<Scope> ScopeDialog::chosenScope() const
{
    static constexpr Scope kScopes[4] = {Scope::Only, Scope::Later, Scope::Prior, Scope::All};
    for (int i = 0; i < 4; ++i) {
        if (m_option[i]->isChecked())
            return kScopes[i];
    }
    return std::nullopt;
}

void ScopeDialog::releasePlanner()
{
    if (m_disabledPlanner)
        m_disabledPlanner->setEnabled(true);
    m_disabledPlanner = nullptr;
}

void ScopeDialog::reloadPlanner(int index)
{
    if (Calendar* calendar = loadedCalendar())
        calendar->SubLoadPlanner(index);
}

void ScopeDialog::closeEvent(QCloseEvent* event)
{
    releasePlanner();
    ChildWindow::closeEvent(event);
}

} // namespace zarno::planner

#pragma once

#include "core/ChildWindow.h"
#include "planner/OccurrenceRules.h"

#include <QDate>
#include <QPointer>

#include <optional>

class QPushButton;
class QRadioButton;

namespace zarno::planner {

class Calendar;

// The occurrence a scope dialog works on: the event, the occurrence and the
// day its captions name.
struct ScopeTarget {
    qint64 plannerID = 0;
    qint64 elementID = 0;
    QDate day;
};

// The common part of the delete and reschedule dialogs: four scope options
// and one button. The dialog takes the event, the occurrence and the day from
// the window that opened it, as they are when it opens, so that a day picked
// in the planner before or meanwhile does not move its scope. In the tall layout the planner takes
// no input while the dialog is open, and takes it again however the dialog closes.
class ScopeDialog : public core::ChildWindow {
    Q_OBJECT
public:
    ~ScopeDialog() override;

    QRadioButton* BtnOption(int index) const { return m_option[index]; }
    QPushButton* CmdButton(int index) const { return index == 0 ? m_button : nullptr; }

    qint64 plannerID() const { return m_target.plannerID; }
    qint64 elementID() const { return m_target.elementID; }
    QDate day() const { return m_target.day; }

    // The chosen option; none when no option is chosen.
    std::optional<Scope> chosenScope() const;

protected:
    ScopeDialog(const QString& name, const QString& buttonCaption, const int (&tops)[4],
                int optionWidth, const QRect& buttonTwips);

    // Takes the target, places the dialog and disables the planner in the
    // tall layout.
    void openOn(const ScopeTarget& target);
    void applyOptions(const ScopeOptions& options);
    // Gives the planner its input back.
    void releasePlanner();
    // The day planner shows the day again, with no label selected or with
    // the label of that index.
    void reloadPlanner(int index);

    void closeEvent(QCloseEvent* event) override;
    QSize sizeHint() const override { return m_size; }

    virtual void CmdButton_Click(int index) = 0;

private:
    QRadioButton* m_option[4] = {};
    QPushButton* m_button = nullptr;
    QPointer<Calendar> m_disabledPlanner;
    ScopeTarget m_target;
    QSize m_size;
};

// The planner window when it is loaded.
Calendar* loadedCalendar();

// The planner's selection: the selected event and occurrence, on the day the
// planner shows.
ScopeTarget plannerSelection();

} // namespace zarno::planner

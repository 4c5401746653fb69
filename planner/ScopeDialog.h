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

// The common part of the delete and reschedule dialogs: four scope options
// and one button. The dialog takes the event, the occurrence and the day as
// they are when it opens, so that a day picked in the planner meanwhile does
// not move its scope. In the tall layout the planner takes no input while
// the dialog is open, and takes it again however the dialog closes.
class ScopeDialog : public core::ChildWindow {
    Q_OBJECT
public:
    ~ScopeDialog() override;

    QRadioButton* BtnOption(int index) const { return m_option[index]; }
    QPushButton* CmdButton(int index) const { return index == 0 ? m_button : nullptr; }

    qint64 plannerID() const { return m_plannerID; }
    qint64 elementID() const { return m_elementID; }
    QDate day() const { return m_day; }

    // The chosen option; none when no option is chosen.
    std::optional<Scope> chosenScope() const;

protected:
    ScopeDialog(const QString& name, const QString& buttonCaption, const int (&tops)[4],
                int optionWidth, const QRect& buttonTwips);

    // Captures the selection, places the dialog and disables the planner in
    // the tall layout.
    void openOn();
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
    qint64 m_plannerID = 0;
    qint64 m_elementID = 0;
    QDate m_day;
    QSize m_size;
};

// The planner window when it is loaded.
Calendar* loadedCalendar();

} // namespace zarno::planner

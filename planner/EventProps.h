#pragma once

#include "core/ChildWindow.h"

#include <QDate>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace zarno {
class Toolbar;
}

namespace zarno::planner {

struct Occurrence;

// The property window of one event: its text, repeat interval, reminder
// lead and the span of its series. Saving writes the series.
class EventProps : public core::ChildWindow {
    Q_OBJECT
public:
    explicit EventProps(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadRecord();
    void SubEnableInput(bool enable);
    void SubClearInputs();
    void DatePick_Change(int index);
    void Toolbar_ButtonClick(const QString& key);

    bool isNewEvent() const { return m_isNew; }
    qint64 loadedPlannerID() const { return m_plannerID; }
    qint64 loadedElementID() const { return m_elementID; }
    // The date of the loaded saved occurrence; invalid for a new event.
    QDate loadedDay() const { return m_loadedDay; }
    QLineEdit* textInp(int index) const { return m_textInp[index]; }
    QComboBox* combo(int index) const { return m_combo[index]; }
    QDateEdit* datePick(int index) const { return m_datePick[index]; }
    QLabel* notifyDate(int index) const { return m_notifyDate[index]; }
    Toolbar* toolbar() const { return m_toolbar; }

private:
    void loadSaved(const Occurrence& occurrence);
    void prepareNew();
    void save();
    void reloadPlanner();

    Toolbar* m_toolbar = nullptr;
    QLineEdit* m_textInp[2] = {};
    QComboBox* m_combo[2] = {};
    QDateEdit* m_datePick[2] = {};
    QLabel* m_notifyDate[6] = {};
    QLabel* m_duration = nullptr;

    bool m_isNew = false;
    bool m_loaded = false;
    QString m_firstDateText;
    QDate m_storedLast;
    // The loaded occurrence's root: what a save of a saved event keeps.
    qint64 m_taskLink = 0;
    // The event and occurrence the window loaded: a save writes exactly
    // these, whatever the planner has selected since.
    qint64 m_plannerID = 0;
    qint64 m_elementID = 0;
    QDate m_loadedDay;
};

// The times of a new event from the rows selected in the day grid: one row
// becomes a five-minute event, the last row of the day ends at 23:59.
std::pair<QTime, QTime> widenSelection(QTime start, QTime end);

} // namespace zarno::planner

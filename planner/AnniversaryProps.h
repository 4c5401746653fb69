#pragma once

#include "core/ChildWindow.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace zarno {
class Toolbar;
}

namespace zarno::planner {

struct AnniversaryOccurrence;

// The property window of one anniversary: its text, repeat interval, notice
// lead and the span of its series, with a preview of the day its next
// notice starts.
class AnniversaryProps : public core::ChildWindow {
    Q_OBJECT
public:
    explicit AnniversaryProps(QWidget* parent = nullptr);

    void Form_Load() override;
    void SubLoadRecord();
    void SubEnableInput(bool enable);
    void SubClearInputs();
    void SubCalcNextNotice();
    void DatePick_Change(int index);
    void Combo_Click(int index);
    void TextInp_Change(int index);
    void Toolbar_ButtonClick(const QString& key);

    QLineEdit* TextInp(int index) const { return m_textInp[index]; }
    QComboBox* Combo(int index) const { return m_combo[index]; }
    QDateEdit* DatePick(int index) const { return m_datePick[index]; }
    QLabel* NotifyDate(int index) const { return m_notifyDate[index]; }
    Toolbar* toolbar() const { return m_toolbar; }

private:
    enum class State { Loading, Failed, Missing, New, Saved };
    void loadSaved();
    void showOccurrence(const AnniversaryOccurrence& o);
    void prepareNew();
    void save();
    void deleteOccurrence();

    Toolbar* m_toolbar = nullptr;
    QLineEdit* m_textInp[2] = {};
    QComboBox* m_combo[2] = {};
    QDateEdit* m_datePick[2] = {};
    QLabel* m_notifyDate[4] = {};

    State m_state = State::Loading;
    bool m_loadingFlag = false;
    QString m_firstDateText;
    QDate m_storedLast;
    // The series and occurrence this window loaded: what Save and Delete
    // act on, whatever the list selects meanwhile.
    qint64 m_anniversaryID = 0;
    qint64 m_datesID = 0;
    QString m_storedDescription;
};

// The notice preview: the date moved back by the lead, as
// "(ddd) mmm/dd/yyyy"; empty when that day lies outside the calendar.
QString noticePreview(const QDate& date, const QString& leadText, int unitPosition);

} // namespace zarno::planner

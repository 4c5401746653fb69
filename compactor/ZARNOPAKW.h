#pragma once

#include "compactor/CompactWork.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace zarno::compactor {

struct ProgramSetup {
    Job job = Job::Compact;
    // The data folder with the database, and the folder of the programs.
    QString dataFolder;
    QString programFolder;
    QString key;
    // The pause that lets the main program end before the file is touched.
    int waitMs = 5000;
    WorkHooks hooks;
};

// The program's one window: it warns, waits, does the work while it loads,
// shows the outcome and then restarts the main program or ends.
class ZARNOPAKW : public QWidget {
    Q_OBJECT
public:
    explicit ZARNOPAKW(ProgramSetup setup, QWidget* parent = nullptr);
    ~ZARNOPAKW() override;

    void Form_Load();
    void CmdButton_Click(int index);

    QLabel* LbLMsg() const { return m_message; }
    QPushButton* CmdButton(int index) const { return m_buttons.at(index); }
    bool ended() const { return m_ended; }
    // The outcome of the work; not ok until the work has run.
    const Outcome& outcome() const { return m_outcome; }
    bool workRan() const { return m_workRan; }

Q_SIGNALS:
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void waitBeforeWork();
    void endProgram();

    ProgramSetup m_setup;
    QLabel* m_message = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    Outcome m_outcome;
    bool m_loading = false;
    bool m_workRan = false;
    bool m_ended = false;
};

} // namespace zarno::compactor

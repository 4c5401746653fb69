#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zarno {

// Why a program did not start: the system's error number and its text.
struct StartFailure {
    int number = 0;
    QString description;
};

// Starts a program on its own, without waiting and without a shell, with
// these arguments only. False, with the cause in *failure, when it cannot.
bool startProgram(const QString& program, const QStringList& arguments = {},
                  StartFailure* failure = nullptr);

// The test seam. While one exists nothing is started: each call is recorded
// and succeeds when the program file exists and may be run, unless a result
// is forced.
class ProgramStartSeam {
public:
    struct Call {
        QString program;
        QStringList arguments;
    };
    ProgramStartSeam();
    ~ProgramStartSeam();
    ProgramStartSeam(const ProgramStartSeam&) = delete;
    ProgramStartSeam& operator=(const ProgramStartSeam&) = delete;

    void forceResult(bool started)
    {
        m_forced = true;
        m_result = started;
    }
    const QList<Call>& calls() const { return m_calls; }

    static ProgramStartSeam* active();

private:
    friend bool startProgram(const QString&, const QStringList&, StartFailure*);
    QList<Call> m_calls;
    bool m_forced = false;
    bool m_result = true;
};

} // namespace zarno

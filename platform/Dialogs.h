#pragma once

#include <QList>
#include <QString>

#include <deque>

namespace zarno::dialogs {

// Message-box styles, combined by addition as the programs write them.
enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum Answer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// The buttons of a style, in order, and the one that answers Enter.
QList<int> buttonsOf(int style);
int defaultAnswerOf(int style);

// Shows a modal box with plain text and waits for the answer. An empty title
// is the program's name. A lone carriage return breaks the line.
int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {});

void beep();

// What a box showed, as the seam records it.
struct Shown {
    QString prompt;
    int style = 0;
    QString title;
    int answer = 0;
};

// The test seam. While one exists no box is shown: each box takes the next
// queued answer (or its default button when none is queued) and is recorded.
// Only one seam exists at a time.
class Seam {
public:
    Seam();
    ~Seam();
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    void answer(int answer) { m_answers.push_back(answer); }
    const QList<Shown>& shown() const { return m_shown; }
    int beeps() const { return m_beeps; }
    void clear()
    {
        m_shown.clear();
        m_beeps = 0;
    }
    // The last box's prompt, or an empty text.
    QString lastPrompt() const { return m_shown.isEmpty() ? QString() : m_shown.last().prompt; }

    static Seam* active();

private:
    friend int msgBox(const QString&, int, const QString&);
    friend void beep();
    std::deque<int> m_answers;
    QList<Shown> m_shown;
    int m_beeps = 0;
};

} // namespace zarno::dialogs

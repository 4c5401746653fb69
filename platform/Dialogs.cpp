#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

namespace zarno::dialogs {

namespace {

Seam* g_seam = nullptr;

QString titleOrProgram(const QString& title)
{
    if (!title.isEmpty())
        return title;
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("ZARNO") : name;
}

// Programs started by the test suite are given a file in ZARNO_DIALOG_LOG:
// their boxes then take the default answer and are written there, one JSON
// object a line, so that a test can read what a real process showed.
bool answeredByLogFile(const QString& prompt, int style, const QString& title, int* answer)
{
    const QString logPath = qEnvironmentVariable("ZARNO_DIALOG_LOG");
    if (logPath.isEmpty())
        return false;
    *answer = defaultAnswerOf(style);
    QFile log(logPath);
    if (log.open(QIODevice::Append | QIODevice::WriteOnly)) {
        const QJsonObject line{{QStringLiteral("prompt"), prompt},
                               {QStringLiteral("style"), style},
                               {QStringLiteral("title"), title},
                               {QStringLiteral("answer"), *answer}};
        log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }
    return true;
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The answer Esc and the close box give: Cancel where there is one, else
// the only button of an OK box, else none (the box stays).
int escapeAnswerOf(int style)
{
    const QList<int> buttons = buttonsOf(style);
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.size() == 1)
        return buttons.first();
    return 0;
}

// Qt makes a No or Abort button the escape button on its own; a box without
// an escape answer must ignore Esc and the close box instead.
class NoEscape : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QList<int> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int defaultAnswerOf(int style)
{
    const QList<int> buttons = buttonsOf(style);
    const int index = (style & 0x300) >> 8;
    return buttons.value(index < buttons.size() ? index : 0);
}

int msgBox(const QString& prompt, int style, const QString& title)
{
    const QString shownTitle = titleOrProgram(title);
    if (g_seam) {
        int answer = defaultAnswerOf(style);
        if (!g_seam->m_answers.empty()) {
            answer = g_seam->m_answers.front();
            g_seam->m_answers.pop_front();
        }
        g_seam->m_shown.append({prompt, style, shownTitle, answer});
        return answer;
    }
    int logged = 0;
    if (answeredByLogFile(prompt, style, shownTitle, &logged))
        return logged;

    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(style), shownTitle, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // A title and a close box, and nothing a window manager would add.
    // A box of a fixed size cannot be maximized either.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    if (QLayout* layout = box.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    for (int answer : buttonsOf(style))
        box.addButton(standardButton(answer));
    box.setDefaultButton(standardButton(defaultAnswerOf(style)));
    NoEscape noEscape;
    if (const int escape = escapeAnswerOf(style))
        box.setEscapeButton(box.button(standardButton(escape)));
    else
        box.installEventFilter(&noEscape);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (int answer : buttonsOf(style)) {
        if (standardButton(answer) == clicked)
            return answer;
    }
    return escapeAnswerOf(style) ? escapeAnswerOf(style) : defaultAnswerOf(style);
}

void beep()
{
    if (g_seam) {
        ++g_seam->m_beeps;
        return;
    }
    QApplication::beep();
}

Seam::Seam()
{
    Q_ASSERT(!g_seam);
    g_seam = this;
}

Seam::~Seam()
{
    g_seam = nullptr;
}

Seam* Seam::active()
{
    return g_seam;
}

} // namespace zarno::dialogs

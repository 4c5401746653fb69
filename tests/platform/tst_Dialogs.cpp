#include "platform/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace zarno::dialogs;

namespace {

// What a real box looked like when it came up.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool stayedAfterActions = true;
    Qt::WindowFlags flags;
};

// Waits for the modal box, notes it, then acts on it in turn ("Return",
// "Escape" or "Close", the close box); the last action must close it.
void answerBox(SeenBox* seen, QStringList actions)
{
    QTimer::singleShot(0, [seen, actions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerBox(seen, actions);
            return;
        }
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->format = box->textFormat();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->standardButton(box->defaultButton());
        seen->flags = box->windowFlags();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actions.at(i) == QLatin1String("Close"))
                box->close();
            else
                QTest::keyClick(box, actions.at(i) == QLatin1String("Escape") ? Qt::Key_Escape
                                                                              : Qt::Key_Return);
            if (i + 1 < actions.size())
                seen->stayedAfterActions = seen->stayedAfterActions && box->isVisible();
        }
        if (box->isVisible())
            box->done(0); // never leave the test hanging on a box
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultButtonByStyle_data();
    void defaultButtonByStyle();

    void seamAnswersInOrderThenDefaults();
    void seamTitleDefaultsToProgramName();
    void seamCountsBeeps();

    void logFileAnswersWithDefault();

    void realBox_data();
    void realBox();
};

void TestDialogs::defaultButtonByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("defaultAnswer");

    QTest::newRow("OK only") << int(vbOKOnly) << QList<int>{vbOK} << int(vbOK);
    QTest::newRow("OK only, default 2 stays OK")
        << int(vbOKOnly + vbDefaultButton2) << QList<int>{vbOK} << int(vbOK);
    QTest::newRow("OK/Cancel") << int(vbOKCancel) << QList<int>{vbOK, vbCancel} << int(vbOK);
    QTest::newRow("OK/Cancel, default 2")
        << int(vbOKCancel + vbDefaultButton2) << QList<int>{vbOK, vbCancel} << int(vbCancel);
    QTest::newRow("Abort/Retry/Ignore, default 3")
        << int(vbAbortRetryIgnore + vbDefaultButton3) << QList<int>{vbAbort, vbRetry, vbIgnore}
        << int(vbIgnore);
    QTest::newRow("Yes/No/Cancel, default 2")
        << int(vbYesNoCancel + vbDefaultButton2) << QList<int>{vbYes, vbNo, vbCancel} << int(vbNo);
    QTest::newRow("Yes/No") << int(vbYesNo) << QList<int>{vbYes, vbNo} << int(vbYes);
    QTest::newRow("Yes/No, default 2")
        << int(vbYesNo + vbDefaultButton2) << QList<int>{vbYes, vbNo} << int(vbNo);
    QTest::newRow("question Yes/No, default 2")
        << int(vbQuestion + vbYesNo + vbDefaultButton2) << QList<int>{vbYes, vbNo} << int(vbNo);
    QTest::newRow("critical Yes/No")
        << int(vbCritical + vbYesNo) << QList<int>{vbYes, vbNo} << int(vbYes);
    QTest::newRow("exclamation Retry/Cancel")
        << int(vbExclamation + vbRetryCancel) << QList<int>{vbRetry, vbCancel} << int(vbRetry);
    QTest::newRow("information OK") << int(vbInformation) << QList<int>{vbOK} << int(vbOK);
}

void TestDialogs::defaultButtonByStyle()
{
    QFETCH(int, style);
    QFETCH(QList<int>, buttons);
    QFETCH(int, defaultAnswer);

    QCOMPARE(buttonsOf(style), buttons);
    QCOMPARE(defaultAnswerOf(style), defaultAnswer);

    // A box the test did not answer takes the default button.
    Seam seam;
    QCOMPARE(msgBox(QStringLiteral("Sure?"), style, QStringLiteral("T")), defaultAnswer);
    QCOMPARE(seam.shown().size(), 1);
    QCOMPARE(seam.shown().first().answer, defaultAnswer);
}

void TestDialogs::seamAnswersInOrderThenDefaults()
{
    Seam seam;
    QCOMPARE(Seam::active(), &seam);
    seam.answer(vbNo);
    seam.answer(vbCancel);

    QCOMPARE(msgBox(QStringLiteral("Delete?"), vbYesNo + vbQuestion, QStringLiteral("Delete")),
             int(vbNo));
    QCOMPARE(msgBox(QStringLiteral("Save?\rNow"), vbYesNoCancel, QStringLiteral("Save")),
             int(vbCancel));
    QCOMPARE(msgBox(QStringLiteral("Again?"), vbYesNo + vbDefaultButton2, QStringLiteral("A")),
             int(vbNo));

    QCOMPARE(seam.shown().size(), 3);
    const Shown& first = seam.shown().at(0);
    QCOMPARE(first.prompt, QStringLiteral("Delete?"));
    QCOMPARE(first.style, int(vbYesNo + vbQuestion));
    QCOMPARE(first.title, QStringLiteral("Delete"));
    QCOMPARE(first.answer, int(vbNo));
    QCOMPARE(seam.shown().at(1).prompt, QStringLiteral("Save?\rNow"));
    QCOMPARE(seam.shown().at(1).answer, int(vbCancel));
    QCOMPARE(seam.lastPrompt(), QStringLiteral("Again?"));
}

void TestDialogs::seamTitleDefaultsToProgramName()
{
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("popup"));
    Seam seam;
    msgBox(QStringLiteral("Hello"));
    QCoreApplication::setApplicationName(oldName);

    QCOMPARE(seam.shown().first().title, QStringLiteral("popup"));
    QCOMPARE(seam.shown().first().style, int(vbOKOnly));
}

void TestDialogs::seamCountsBeeps()
{
    Seam seam;
    beep();
    beep();
    QCOMPARE(seam.beeps(), 2);
    QVERIFY(seam.shown().isEmpty());
}

void TestDialogs::logFileAnswersWithDefault()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("dialogs.log"));
    qputenv("ZARNO_DIALOG_LOG", QFile::encodeName(logPath));
    const auto unset = qScopeGuard([] { qunsetenv("ZARNO_DIALOG_LOG"); });

    QCOMPARE(
        msgBox(QStringLiteral("Quit?\rReally"), vbYesNo + vbDefaultButton2, QStringLiteral("Quit")),
        int(vbNo));
    QCOMPARE(msgBox(QStringLiteral("Done"), vbInformation, QStringLiteral("Info")), int(vbOK));

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the empty text after the last newline
    QVERIFY(lines.last().isEmpty());
    const QJsonObject first = QJsonDocument::fromJson(lines.at(0)).object();
    QCOMPARE(first.value(QStringLiteral("prompt")).toString(), QStringLiteral("Quit?\rReally"));
    QCOMPARE(first.value(QStringLiteral("style")).toInt(), int(vbYesNo + vbDefaultButton2));
    QCOMPARE(first.value(QStringLiteral("title")).toString(), QStringLiteral("Quit"));
    QCOMPARE(first.value(QStringLiteral("answer")).toInt(), int(vbNo));
    QCOMPARE(QJsonDocument::fromJson(lines.at(1)).object().value(QStringLiteral("answer")).toInt(),
             int(vbOK));
}

void TestDialogs::realBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");

    QTest::newRow("Yes/No, default 2, Enter")
        << int(vbYesNo + vbDefaultButton2 + vbQuestion) << QStringList{"Return"} << int(vbNo)
        << QMessageBox::No << (QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("Yes/No, Enter") << int(vbYesNo) << QStringList{"Return"} << int(vbYes)
                                   << QMessageBox::Yes << (QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("OK/Cancel, Escape")
        << int(vbOKCancel) << QStringList{"Escape"} << int(vbCancel) << QMessageBox::Ok
        << (QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("Yes/No/Cancel, Escape")
        << int(vbYesNoCancel) << QStringList{"Escape"} << int(vbCancel) << QMessageBox::Yes
        << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QTest::newRow("OK only, Escape")
        << int(vbCritical) << QStringList{"Escape"} << int(vbOK) << QMessageBox::Ok
        << QMessageBox::StandardButtons(QMessageBox::Ok);
    QTest::newRow("Yes/No/Cancel, close box")
        << int(vbYesNoCancel) << QStringList{"Close"} << int(vbCancel) << QMessageBox::Yes
        << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QTest::newRow("OK only, close box")
        << int(vbOKOnly) << QStringList{"Close"} << int(vbOK) << QMessageBox::Ok
        << QMessageBox::StandardButtons(QMessageBox::Ok);
    // Without a Cancel button Escape and the close box do not answer; the box stays.
    QTest::newRow("Yes/No ignores Escape and close box")
        << int(vbYesNo) << QStringList{"Escape", "Close", "Return"} << int(vbYes)
        << QMessageBox::Yes << (QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("Abort/Retry/Ignore ignores Escape and close box")
        << int(vbAbortRetryIgnore + vbDefaultButton2) << QStringList{"Escape", "Close", "Return"}
        << int(vbRetry) << QMessageBox::Retry
        << (QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
}

void TestDialogs::realBox()
{
    QFETCH(int, style);
    QFETCH(QStringList, actions);
    QFETCH(int, answer);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QMessageBox::StandardButtons, buttons);

    SeenBox seen;
    answerBox(&seen, actions);
    QCOMPARE(
        msgBox(QStringLiteral("First line\rSecond <b>line</b>"), style, QStringLiteral("Title")),
        answer);

    QCOMPARE(seen.text, QStringLiteral("First line\nSecond <b>line</b>"));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.title, QStringLiteral("Title"));
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.defaultButton, defaultButton);
    const QMessageBox::Icon icon = (style & 0x70) == vbCritical   ? QMessageBox::Critical
                                   : (style & 0x70) == vbQuestion ? QMessageBox::Question
                                                                  : QMessageBox::NoIcon;
    QCOMPARE(seen.icon, icon);
    if (actions.size() > 1)
        QVERIFY(seen.stayedAfterActions);
    // The box says which buttons its title bar carries, so that a window
    // manager adds no minimize or maximize button.
    QVERIFY(seen.flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(seen.flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
}

QTEST_MAIN(TestDialogs)
#include "tst_Dialogs.moc"

// The task windows' rules as tables: the list's due cell, the task window's
// due-by label, the date rules and the priority list's entries.
#include "tasks/TaskRules.h"

#include <QTest>

using namespace zarno::tasks;

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(0xE0, 0xE0, 0xE0);
const QDate kToday(2026, 3, 10);
using OptColor = std::optional<QColor>;
using OptDate = std::optional<QDate>;
} // namespace

class TestTaskRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dueCell_data();
    void dueCell();
    void dueByLabel_data();
    void dueByLabel();
    void dateRules_data();
    void dateRules();
    void priorityEntries();
};

void TestTaskRules::dueCell_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("performance");
    QTest::addColumn<std::optional<qint64>>("dueDays");
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptColor>("back");
    QTest::addColumn<OptColor>("fore");
    const std::optional<qint64> none;
    QTest::newRow("due in 1 day") << false << "" << std::optional<qint64>(1) << "1 dys"
                                  << OptColor() << OptColor();
    QTest::newRow("overdue by 2") << false << "" << std::optional<qint64>(-2) << "2 dys"
                                  << OptColor(kRed) << OptColor();
    QTest::newRow("today") << false << "" << std::optional<qint64>(0) << "Today"
                           << OptColor(kYellow) << OptColor(kBlue);
    QTest::newRow("open, no due date") << false << "" << none << "" << OptColor() << OptColor();
    QTest::newRow("done early") << true << "-2" << std::optional<qint64>(0) << "Compl."
                                << OptColor(kGreen) << OptColor(kBlack);
    QTest::newRow("done on the day")
        << true << "0" << none << "Compl." << OptColor(kGreen) << OptColor(kBlack);
    QTest::newRow("done, no performance")
        << true << "" << none << "Compl." << OptColor(kGreen) << OptColor(kBlack);
    QTest::newRow("done a day late")
        << true << "1" << none << "Compl." << OptColor(kRed) << OptColor(kBlack);
    QTest::newRow("done half a day late")
        << true << "0.5" << none << "Compl." << OptColor(kRed) << OptColor(kBlack);
    QTest::newRow("done 12 days late")
        << true << "12" << none << "Compl." << OptColor(kRed) << OptColor(kBlack);
}

void TestTaskRules::dueCell()
{
    QFETCH(bool, completed);
    QFETCH(QString, performance);
    QFETCH(std::optional<qint64>, dueDays);
    QFETCH(QString, text);
    QFETCH(OptColor, back);
    QFETCH(OptColor, fore);
    const DueCell cell = zarno::tasks::dueCell(completed, performance, dueDays);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.back, back);
    QCOMPARE(cell.fore, fore);
}

void TestTaskRules::dueByLabel_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<OptColor>("fore");
    QTest::newRow("completed") << -7 << true << "Completed" << kGrey << OptColor();
    QTest::newRow("today") << 0 << false << "Today" << kYellow << OptColor(kBlue);
    QTest::newRow("in 1 day") << 1 << false << "Due in 1 day" << kGrey << OptColor();
    QTest::newRow("in 2 days") << 2 << false << "Due in 2 days" << kGrey << OptColor();
    QTest::newRow("1 day late") << -1 << false << "Overdue by 1 day" << kRed << OptColor(kYellow);
    QTest::newRow("3 days late") << -3 << false << "Overdue by 3 days" << kRed << OptColor(kYellow);
    QTest::newRow("beyond 16 bits") << 40000 << false << "Due in 40000 days" << kGrey << OptColor();
}

void TestTaskRules::dueByLabel()
{
    QFETCH(int, days);
    QFETCH(bool, completed);
    QFETCH(QString, text);
    QFETCH(QColor, back);
    QFETCH(OptColor, fore);
    const DueByLabel label = zarno::tasks::dueByLabel(kToday.addDays(days), completed, kToday);
    QCOMPARE(label.text, text);
    QCOMPARE(label.back, back);
    QCOMPARE(label.fore, fore);
}

void TestTaskRules::dateRules_data()
{
    QTest::addColumn<int>("picker");
    QTest::addColumn<TaskDates>("before");
    QTest::addColumn<TaskDates>("after");
    const QDate d1(2026, 3, 1), d5(2026, 3, 5), d9(2026, 3, 9);
    QTest::newRow("assignment after due raises due and completion")
        << 0 << TaskDates{d9, d5, d1} << TaskDates{d9, d9, d9};
    QTest::newRow("assignment after due, open task")
        << 0 << TaskDates{d9, d5, std::nullopt} << TaskDates{d9, d9, std::nullopt};
    QTest::newRow("assignment before both: nothing moves")
        << 0 << TaskDates{d1, d5, d9} << TaskDates{d1, d5, d9};
    QTest::newRow("due before assignment") << 1 << TaskDates{d5, d1, d1} << TaskDates{d5, d5, d1};
    QTest::newRow("completion before assignment")
        << 2 << TaskDates{d5, d9, d1} << TaskDates{d5, d9, d5};
    QTest::newRow("completion after assignment")
        << 2 << TaskDates{d1, d9, d5} << TaskDates{d1, d9, d5};
}

void TestTaskRules::dateRules()
{
    QFETCH(int, picker);
    QFETCH(TaskDates, before);
    QFETCH(TaskDates, after);
    QCOMPARE(applyDateRule(picker, before), after);
}

void TestTaskRules::priorityEntries()
{
    const QStringList entries = zarno::tasks::priorityEntries();
    QCOMPARE(entries.size(), 52);
    QCOMPARE(entries.first(), QStringLiteral(" "));
    QCOMPARE(entries.at(1), QStringLiteral("00"));
    QCOMPARE(entries.last(), QStringLiteral("50"));
    // A stored value preselects the entry one above it; blank counts as 0.
    QCOMPARE(priorityListIndex(QString()), 1);
    QCOMPARE(priorityListIndex(QStringLiteral("00")), 1);
    QCOMPARE(priorityListIndex(QStringLiteral("07")), 8);
    QCOMPARE(priorityListIndex(QStringLiteral("50")), 51);
    QCOMPARE(priorityOfEntry(0), QVariant());
    QCOMPARE(priorityOfEntry(8), QVariant(QStringLiteral("07")));
}

QTEST_GUILESS_MAIN(TestTaskRules)
#include "tst_TaskRules.moc"

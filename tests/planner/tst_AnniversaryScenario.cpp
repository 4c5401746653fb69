// Anniversaries as a user meets them in the real main window: add one from
// the menu, find it in the list, open it, delete one date, delete the rest.
#include "LoggedOnPlanner.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "planner/Anniversary.h"
#include "planner/AnniversaryProps.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zarno;
using namespace zarno::planner;

namespace {
const QDate kToday(2004, 2, 10);
}

class TestAnniversaryScenario : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<testing::LoggedOnPlanner> m_app;
    shell::Main* m_main = nullptr;
    dialogs::Seam* m_seam = nullptr;

    Anniversary* list() const
    {
        return qobject_cast<Anniversary*>(core::findChildWindow(QStringLiteral("Anniversary")));
    }
    AnniversaryProps* editor() const
    {
        return qobject_cast<AnniversaryProps*>(
            core::findChildWindow(QStringLiteral("AnniversaryProps")));
    }
    QStringList listed() const
    {
        QStringList rows;
        for (int row = 0; row < list()->Grid()->rows(); ++row)
            rows << list()->Grid()->textMatrix(row, 2) + u' ' + list()->Grid()->textMatrix(row, 3);
        return rows;
    }
    int storedDates() const
    {
        return core::database()
            .scalar(QStringLiteral("SELECT count(*) FROM \"Anniversary dates\""))
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app = std::make_unique<testing::LoggedOnPlanner>(QDateTime(kToday, QTime(7, 0)));
        QVERIFY(m_app->logOn());
        m_main = &m_app->main();
        m_seam = &m_app->seam();
        QVERIFY(m_main->toolbar()->isButtonEnabled(7));
    }
    void cleanupTestCase() { m_app.reset(); }

    // Both date pickers show a wide date whole, in every layout.
    void datePickersShowTheWholeDate()
    {
        for (int layout = 0; layout < 4; ++layout) {
            core::app().gStretch = layout & 1;
            core::app().gWindow2 = (layout & 2) != 0;
            QVERIFY(core::runMenuCommand(QStringLiteral("Add anniversary")));
            QVERIFY(editor());
            QTRY_VERIFY(editor()->isVisible());
            for (int i = 0; i < 2; ++i) {
                QDateEdit* picker = editor()->DatePick(i);
                picker->setDate(QDate(2027, 3, 3));
                const QLineEdit* text = picker->findChild<QLineEdit*>();
                QVERIFY(text);
                QCOMPARE(text->text(), QStringLiteral("(Wed) Mar-03-2027"));
                // The line edit keeps two pixels clear on either side.
                QVERIFY2(text->fontMetrics().horizontalAdvance(text->text()) <=
                             text->contentsRect().width() - 4,
                         qPrintable(QStringLiteral("layout %1, picker %2").arg(layout).arg(i)));
            }
            core::SubCloseAllWindows();
        }
        core::app().gStretch = false;
        core::app().gWindow2 = false;
    }

    void addFromTheMenu()
    {
        m_seam->clear();
        QVERIFY(core::runMenuCommand(QStringLiteral("Add anniversary")));
        QVERIFY(editor());
        QTRY_VERIFY(editor()->isVisible());
        QCOMPARE(editor()->TextInp(0)->text(), QStringLiteral("New anniversary"));
        QVERIFY(editor()->DatePick(0)->isVisibleTo(editor()));
        QCOMPARE(editor()->DatePick(0)->date(), kToday);
        editor()->TextInp(0)->setText(QStringLiteral("Wedding"));
        editor()->DatePick(0)->setDate(QDate(2004, 2, 14));
        editor()->Combo(1)->setCurrentIndex(3);
        editor()->DatePick(1)->setDate(QDate(2008, 2, 14));
        editor()->TextInp(1)->setText(QStringLiteral("2"));
        editor()->Combo(0)->setCurrentIndex(1);
        editor()->Combo_Click(0);
        QCOMPARE(editor()->NotifyDate(1)->text(), QStringLiteral("(Sat) Jan/31/2004"));
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(storedDates(), 5);
        // The editor stays on the first date; the list waits on its month.
        QCOMPARE(editor()->NotifyDate(2)->text(), QStringLiteral("(Sat) Feb-14-2004"));
        QCOMPARE(editor()->NotifyDate(0)->text(), QStringLiteral("(Sat) Feb-14-2004"));
        QCOMPARE(editor()->DatePick(1)->date(), QDate(2008, 2, 14));
        QVERIFY(editor()->toolbar()->isButtonEnabled(2));
        QCOMPARE(core::app().gAnniversaryListMode, 1);
        QVERIFY(m_seam->shown().isEmpty());
        QVERIFY(list());
    }

    void theListOpensOnThatMonth()
    {
        m_main->handleLinkRequest(QStringLiteral("M3"));
        QTRY_VERIFY(list()->isVisible());
        QVERIFY(!core::FormIsLoaded(QStringLiteral("AnniversaryProps")));
        QCOMPARE(list()->Listing()->currentText(), QStringLiteral("February"));
        QCOMPARE(listed(), QStringList{"(Sat) Feb/14/04 Wedding"});
        // With the list active and a row current, its menu offers the row.
        m_main->Toolbar_ButtonDropDown(7);
        QVERIFY(m_main->toolbar()->menuEntry(7, QStringLiteral("View anniversary"))->isEnabled());
        QVERIFY(m_main->toolbar()->menuEntry(7, QStringLiteral("Delete anniversary"))->isEnabled());
        // A year's list shows the same occurrence, and another user's never.
        list()->Listing()->setCurrentIndex(2);
        list()->Listing_Click();
        QCOMPARE(listed(), QStringList{"(Sat) Feb/14/04 Wedding"});
    }

    void deleteOneDateFromTheEditor()
    {
        list()->Grid()->setRow(0);
        list()->Grid_DblClick();
        QVERIFY(editor());
        QCOMPARE(editor()->TextInp(0)->text(), QStringLiteral("Wedding"));
        m_seam->answer(dialogs::vbNo);
        editor()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete Wedding"));
        QCOMPARE(storedDates(), 5);
        QVERIFY(editor());

        m_seam->answer(dialogs::vbYes);
        editor()->Toolbar_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(storedDates(), 4);
        QVERIFY(!core::FormIsLoaded(QStringLiteral("AnniversaryProps")));
        QVERIFY(listed().isEmpty());
    }

    void aFailedSaveKeepsWhatWasTyped()
    {
        list()->Listing()->setCurrentIndex(3);
        list()->Listing_Click();
        QCOMPARE(listed().size(), 4);
        list()->Grid()->setRow(0);
        list()->Grid_DblClick();
        editor()->TextInp(0)->setText(QStringLiteral("Silver wedding"));
        editor()->TextInp(1)->setText(QStringLiteral("soon"));
        m_seam->clear();
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QVERIFY(
            m_seam->lastPrompt().startsWith(QStringLiteral("Error adding dates to anniversary!")));
        QCOMPARE(editor()->TextInp(0)->text(), QStringLiteral("Silver wedding"));
        QCOMPARE(core::database()
                     .scalar(QStringLiteral("SELECT Description FROM Anniversaries"))
                     .toString(),
                 QStringLiteral("Wedding"));
        core::SubShowChildWindow(list(), false, false);
    }

    void aFailedLookupSaysSoOnce()
    {
        list()->Grid()->setRow(1);
        m_seam->clear();
        m_seam->answer(dialogs::vbYes);
        core::database().exec(QStringLiteral("ALTER TABLE Anniversaries RENAME TO Away"));
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete anniversary")));
        core::database().exec(QStringLiteral("ALTER TABLE Away RENAME TO Anniversaries"));
        QCOMPARE(m_seam->shown().size(), 2);
        QCOMPARE(m_seam->shown().at(0).prompt, QStringLiteral("Delete all occurances of Wedding"));
        QVERIFY(m_seam->shown().at(1).prompt.contains(
            QStringLiteral("Error reading anniversary record!")));
        QCOMPARE(storedDates(), 4);
        core::SubShowChildWindow(list(), false, false);
    }

    void deleteTheRestFromTheMenu()
    {
        list()->Grid()->setRow(1);
        m_seam->answer(dialogs::vbNo);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete anniversary")));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Delete all occurances of Wedding"));
        QCOMPARE(storedDates(), 4);
        m_seam->answer(dialogs::vbYes);
        QVERIFY(core::runMenuCommand(QStringLiteral("Delete anniversary")));
        QCOMPARE(storedDates(), 0);
        QVERIFY(listed().isEmpty());
    }

    void anOccurrenceGoneMeanwhileIsNotWritten()
    {
        auto& g = core::app();
        g.gCurrentAnniversaryID = 99;
        g.gCurrentAnniversaryDatesID = 99;
        core::SubShowChildWindow(core::loadChild(QStringLiteral("AnniversaryProps")), false, true);
        QVERIFY(!editor()->TextInp(0)->isEnabled());
        m_seam->clear();
        editor()->Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error binding anniversary record!"));
        QCOMPARE(m_seam->shown().last().title, QStringLiteral("Data read error"));
        QCOMPARE(
            core::database().scalar(QStringLiteral("SELECT count(*) FROM Anniversaries")).toInt(),
            0);
    }
};

QTEST_MAIN(TestAnniversaryScenario)
#include "tst_AnniversaryScenario.moc"

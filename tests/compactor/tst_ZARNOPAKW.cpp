// The program's window on real widgets: the warning before any file, the
// wait that either button ends, the outcome and the restart.
#include "CompactorTestDb.h"

#include "compactor/ZARNOPAKW.h"
#include "platform/Dialogs.h"
#include "platform/ProgramStart.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace zarno;
using namespace zarno::compactor;
using namespace zarno::compactor::testing;

class TestZARNOPAKW : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CompactorTestDb> m_fixture;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<ProgramStartSeam> m_starts;

    ProgramSetup setup(Job job, int waitMs = 0)
    {
        ProgramSetup s;
        s.job = job;
        s.dataFolder = m_fixture->folder();
        s.programFolder = QStringLiteral("/opt/zarno/bin");
        s.key = m_fixture->key();
        s.waitMs = waitMs;
        return s;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<CompactorTestDb>(30);
        m_seam = std::make_unique<dialogs::Seam>();
        m_starts = std::make_unique<ProgramStartSeam>();
    }
    void cleanup()
    {
        m_starts.reset();
        m_seam.reset();
        m_fixture.reset();
    }

    void warnsBeforeAnyFileThenCompacts()
    {
        ProgramSetup s = setup(Job::Compact, 30);
        QStringList seenAtFirstStep;
        QString labelAtFirstStep;
        ZARNOPAKW* window = nullptr;
        s.hooks.beforeStep = [&](Step step) {
            if (step != Step::Lock)
                return;
            for (const dialogs::Shown& box : m_seam->shown())
                seenAtFirstStep.append(box.prompt);
            labelAtFirstStep = window->LbLMsg()->text();
            QVERIFY(!window->CmdButton(1)->isEnabled());
        };
        ZARNOPAKW w(s);
        window = &w;
        QCOMPARE(w.windowTitle(), QStringLiteral("NVX compact database"));
        QCOMPARE(w.size(), QSize(5385 / 15, 2460 / 15));
        QCOMPARE(w.CmdButton(0)->text(), QStringLiteral("&Restart NVX"));
        QCOMPARE(w.CmdButton(1)->text(), QStringLiteral("&Close"));

        w.Form_Load();
        QCOMPARE(
            seenAtFirstStep,
            QStringList{"Ensure that the NVX notice panel in the toolbar tray has been close!"});
        QCOMPARE(m_seam->shown().size(), 1);
        QCOMPARE(m_seam->shown()[0].style, int(dialogs::vbInformation));
        QCOMPARE(m_seam->shown()[0].title, QStringLiteral("Database backup"));
        QCOMPARE(labelAtFirstStep, QStringLiteral("Compacting database..."));
        QVERIFY(w.workRan());
        QVERIFY2(w.outcome().ok, qPrintable(w.outcome().description));
        QCOMPARE(w.LbLMsg()->text(), outcomeText(Job::Compact, w.outcome()));
        QVERIFY(w.isVisible());
        QVERIFY(w.CmdButton(0)->isEnabled());
        QVERIFY(!w.ended());
    }

    void closeDuringTheWaitTouchesNothing()
    {
        const QStringList entries = m_fixture->entries();
        const QByteArray old = readAll(m_fixture->databasePath());
        ZARNOPAKW w(setup(Job::Compact, 600000));
        QSignalSpy ended(&w, &ZARNOPAKW::programEnded);
        QTimer::singleShot(0, &w, [&w] { QTest::mouseClick(w.CmdButton(1), Qt::LeftButton); });
        w.Form_Load();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!w.workRan());
        QCOMPARE(m_fixture->entries(), entries);
        QCOMPARE(readAll(m_fixture->databasePath()), old);
        QVERIFY(m_starts->calls().isEmpty());
    }

    void restartStartsTheMainProgramWithoutArguments()
    {
        ZARNOPAKW w(setup(Job::Backup));
        QCOMPARE(w.windowTitle(), QStringLiteral("NVX database backup"));
        w.Form_Load();
        QVERIFY(w.LbLMsg()->text().startsWith(QStringLiteral("Backup completed!\r\n\r\n")));
        QSignalSpy ended(&w, &ZARNOPAKW::programEnded);
        m_starts->forceResult(true);
        QTest::mouseClick(w.CmdButton(0), Qt::LeftButton);
        QCOMPARE(m_starts->calls().size(), 1);
        QCOMPARE(m_starts->calls()[0].program, QStringLiteral("/opt/zarno/bin/ZARNO"));
        QVERIFY(m_starts->calls()[0].arguments.isEmpty());
        QCOMPARE(ended.size(), 1);
    }

    void failedRestartKeepsTheWindow()
    {
        ZARNOPAKW w(setup(Job::Compact));
        w.Form_Load();
        m_seam->clear();
        QSignalSpy ended(&w, &ZARNOPAKW::programEnded);
        // No main program at /opt/zarno/bin.
        QTest::mouseClick(w.CmdButton(0), Qt::LeftButton);
        QCOMPARE(m_seam->lastPrompt(),
                 QStringLiteral("Could not complete the requested operation!"));
        QCOMPARE(m_seam->shown().last().style, int(dialogs::vbCritical));
        QCOMPARE(ended.size(), 0);
        QVERIFY(w.isVisible());
    }

    void closeBoxStartsNothing()
    {
        ZARNOPAKW w(setup(Job::Compact));
        w.Form_Load();
        QSignalSpy ended(&w, &ZARNOPAKW::programEnded);
        QVERIFY(w.close());
        QCOMPARE(ended.size(), 1);
        QVERIFY(m_starts->calls().isEmpty());
    }

    void failureIsShownInTheWindow()
    {
        QVERIFY(QFile::remove(m_fixture->databasePath()));
        ZARNOPAKW w(setup(Job::Compact));
        w.Form_Load();
        QVERIFY(w.LbLMsg()->text().startsWith(
            QStringLiteral("An error was encountered while compacting the database!\r\n")));
        QVERIFY(!QFile::exists(m_fixture->databasePath()));
    }
};

QTEST_MAIN(TestZARNOPAKW)
#include "tst_ZARNOPAKW.moc"

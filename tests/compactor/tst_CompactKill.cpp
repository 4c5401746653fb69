// The real compaction program killed outright, at each step boundary and at
// random moments, on a database of some tens of MB: afterwards the database
// is whole with every row, and the next run succeeds.
#include "CompactorTestDb.h"
#include "ProgramProcess.h"

#include "compactor/CompactWork.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace zarno;
using namespace zarno::compactor;
using namespace zarno::compactor::testing;
using zarno::testing::ProgramProcess;

Q_DECLARE_METATYPE(zarno::compactor::Job)

namespace {

// About 24 MB before the compaction.
constexpr int kRows = 11000;

} // namespace

class TestCompactKill : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CompactorTestDb> m_fixture;
    qint64 m_runMs = 0;

    void verifyWhole()
    {
        auto db = db::Database::open(m_fixture->databasePath(), m_fixture->key());
        QCOMPARE(db->integrityCheck(), QStringLiteral("ok"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Notes")).toInt(),
                 m_fixture->rows());
        QCOMPARE(db->userVersion(), 7);
    }

    void verifyAndRunAgain(Job job)
    {
        verifyWhole();
        const Outcome next = runWork(job, m_fixture->folder(), m_fixture->key());
        QVERIFY2(next.ok, qPrintable(next.description));
        verifyWhole();
        QCOMPARE(m_fixture->rowsIn(QStringLiteral("ZARNO.bak")), m_fixture->rows());
    }

    QString program(Job job) const
    {
        return job == Job::Compact ? QStringLiteral("ZARNOPAK") : QStringLiteral("ZARNOPAKW");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<CompactorTestDb>(kRows);
        QVERIFY(QFileInfo(m_fixture->databasePath()).size() > 20 * 1024 * 1024);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(runWork(Job::Backup, m_fixture->folder(), m_fixture->key()).ok);
        m_runMs = timer.elapsed();
    }

    void killedAtAStepBoundary_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<QString>("step");
        const Step compaction[] = {Step::Lock,       Step::Open,   Step::RemoveStale,
                                   Step::Export,     Step::Prove,  Step::Close,
                                   Step::KeepOld,    Step::Swap,   Step::ReplaceBackup,
                                   Step::SyncFolder, Step::Release};
        for (Step step : compaction)
            QTest::addRow("compact before %s", qPrintable(stepName(step)))
                << Job::Compact << stepName(step);
        for (Step step : {Step::Export, Step::Prove, Step::ReplaceBackup, Step::Release})
            QTest::addRow("backup before %s", qPrintable(stepName(step)))
                << Job::Backup << stepName(step);
    }

    void killedAtAStepBoundary()
    {
        QFETCH(Job, job);
        QFETCH(QString, step);
        ProgramProcess run(program(job), m_fixture->folder(),
                           {{QStringLiteral("ZARNOPAK_STOP_AT"), step}});
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.stopped(), 30000);
        run.kill();
        verifyAndRunAgain(job);
    }

    void killedAtRandomMoments()
    {
        bool seedSet = false;
        quint32 seed = quint32(qEnvironmentVariableIntValue("ZARNO_KILL_SEED", &seedSet));
        if (!seedSet)
            seed = QRandomGenerator::system()->generate();
        qInfo("kill seed %u (set ZARNO_KILL_SEED to repeat)", seed);
        QRandomGenerator random(seed);
        // The program's start and the work, with some to spare.
        const int span = int(m_runMs * 2 + 300);
        for (int round = 0; round < 6; ++round) {
            const Job job = round % 3 == 2 ? Job::Backup : Job::Compact;
            ProgramProcess run(program(job), m_fixture->folder());
            run.start();
            const int moment = random.bounded(span);
            // The moment of the kill is the point of the test; nothing is
            // awaited here.
            QTest::qSleep(moment);
            run.kill();
            verifyAndRunAgain(job);
            if (QTest::currentTestFailed()) {
                qWarning("round %d, killed after %d ms", round, moment);
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCompactKill)
#include "tst_CompactKill.moc"

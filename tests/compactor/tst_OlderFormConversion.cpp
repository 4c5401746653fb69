// A data folder that the last landing made, in the older cipher form with
// rows in every table: fixtures/last-landing.mdb was created by that build's
// ZARNO on its first run and filled by fixtures/fill-rows.py, and every row of
// it, as that build's engine read it, is in fixtures/last-landing.rows
// (dump-rows.py). It is converted once to the current form with every row, by
// the work itself and by the main program's start, and stays whole wherever
// the main program is killed during the conversion.
#include "ProgramProcess.h"

#include "compactor/CompactWork.h"
#include "platform/Database.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno;
using namespace zarno::compactor;
using zarno::testing::ProgramProcess;

namespace {

const QString kFixtures = QStringLiteral(ZARNO_TEST_SOURCE_DIR "/fixtures/");

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every row of every table, each as the engine quotes its values, tables by
// name and rows by rowid: the form the fixture's rows were written in.
QStringList rowsOf(db::Database& database)
{
    QStringList tables;
    db::Statement master = database.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (master.next())
        tables << master.text(QStringLiteral("name"));
    QStringList rows;
    for (const QString& table : tables) {
        QStringList values;
        db::Statement columns =
            database.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"));
        columns.bind(QStringLiteral(":t"), table);
        while (columns.next())
            values << QStringLiteral("quote(%1)")
                          .arg(quotedName(columns.text(QStringLiteral("name"))));
        db::Statement select = database.prepare(
            QStringLiteral("SELECT replace(replace(%1, char(92), char(92, 92)), char(10), "
                           "char(92, 110)) FROM %2 ORDER BY rowid")
                .arg(values.join(QStringLiteral(" || ',' || ")), quotedName(table)));
        while (select.next())
            rows << table + u'\t' + select.value(0).toString();
    }
    return rows;
}

QStringList fixtureRows()
{
    return QString::fromUtf8(contentOf(kFixtures + QStringLiteral("last-landing.rows")))
        .split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestOlderFormConversion : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder() const { return m_dir->path(); }
    QString file(const QString& name) const { return m_dir->filePath(name); }

    void layFixture()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(kFixtures + QStringLiteral("last-landing.mdb"),
                            file(QStringLiteral("ZARNO.mdb"))));
        QFile::setPermissions(file(QStringLiteral("ZARNO.mdb")),
                              QFile::ReadOwner | QFile::WriteOwner);
    }

    // The database opens, holds every row of the fixture and is in the form
    // given; an empty text when it is, else what is wrong.
    QString checkDatabase(const QString& name, db::CipherForm form)
    {
        try {
            auto db = db::Database::open(file(name), settings::databasePassword());
            if (db->form() != form)
                return name + QStringLiteral(" is in the other form");
            if (db->integrityCheck() != QLatin1String("ok"))
                return name + QStringLiteral(" fails its integrity check");
            const QStringList rows = rowsOf(*db);
            const QStringList expected = fixtureRows();
            for (qsizetype i = 0; i < std::max(rows.size(), expected.size()); ++i) {
                const QString row = rows.value(i);
                if (row != expected.value(i))
                    return QStringLiteral("%1, row %2: %3, expected %4")
                        .arg(name)
                        .arg(i)
                        .arg(row.left(200), expected.value(i).left(200));
            }
            return {};
        } catch (const db::DbError& error) {
            return name + QStringLiteral(" does not open: ") + error.description();
        }
    }

private Q_SLOTS:
    void theFixtureHoldsRowsInEveryTable()
    {
        layFixture();
        QVERIFY(fixtureRows().size() > 60);
        auto db =
            db::Database::open(file(QStringLiteral("ZARNO.mdb")), settings::databasePassword());
        QCOMPARE(db->form(), db::CipherForm::Legacy);
        db::Statement tables = db->prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tables.next()) {
            const QString table = tables.text(QStringLiteral("name"));
            QVERIFY2(
                db->scalar(QStringLiteral("SELECT count(*) FROM ") + quotedName(table)).toInt() > 0,
                qPrintable(table));
        }
    }

    void convertsOnceWithEveryRow()
    {
        layFixture();
        const QByteArray before = contentOf(file(QStringLiteral("ZARNO.mdb")));
        const Outcome outcome = runWork(Job::Convert, folder(), settings::databasePassword());
        QVERIFY2(outcome.ok, qPrintable(outcome.description));
        QVERIFY(outcome.changed);
        QString wrong = checkDatabase(QStringLiteral("ZARNO.mdb"), db::CipherForm::Current);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The old file is kept as it was.
        QCOMPARE(contentOf(file(QStringLiteral("ZARNO.bak"))), before);
        QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"ZARNO.bak", "ZARNO.mdb", "ZARNO.mdb.lock"}));

        // Once: a file in the current form is left as it is.
        const QByteArray converted = contentOf(file(QStringLiteral("ZARNO.mdb")));
        const Outcome again = runWork(Job::Convert, folder(), settings::databasePassword());
        QVERIFY2(again.ok, qPrintable(again.description));
        QVERIFY(!again.changed);
        QCOMPARE(contentOf(file(QStringLiteral("ZARNO.mdb"))), converted);
        QCOMPARE(contentOf(file(QStringLiteral("ZARNO.bak"))), before);
    }

    // The backup program reads the older form too, and writes its copy in
    // the current one; the database stays as it is.
    void aBackupOfTheOlderFormIsInTheCurrentOne()
    {
        layFixture();
        const QByteArray before = contentOf(file(QStringLiteral("ZARNO.mdb")));
        const Outcome outcome = runWork(Job::Backup, folder(), settings::databasePassword());
        QVERIFY2(outcome.ok, qPrintable(outcome.description));
        QCOMPARE(contentOf(file(QStringLiteral("ZARNO.mdb"))), before);
        const QString wrong = checkDatabase(QStringLiteral("ZARNO.bak"), db::CipherForm::Current);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void theMainProgramConvertsAtItsStart()
    {
        layFixture();
        ProgramProcess zarno(QStringLiteral("ZARNO"), folder());
        zarno.start();
        // Not opened before the old file is kept: a connection of ours would
        // keep the conversion from closing the file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file(QStringLiteral("ZARNO.bak"))), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            checkDatabase(QStringLiteral("ZARNO.mdb"), db::CipherForm::Current).isEmpty(), 30000);
        QVERIFY(zarno.running());
        QVERIFY(!zarno.prompts().contains(QStringLiteral("Invalid password!")));
        const QString wrong = checkDatabase(QStringLiteral("ZARNO.bak"), db::CipherForm::Legacy);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void theMainProgramKilledDuringTheConversion_data()
    {
        QTest::addColumn<QString>("step");
        for (Step step :
             {Step::Lock, Step::Open, Step::RemoveStale, Step::Export, Step::Prove, Step::Close,
              Step::KeepOld, Step::Swap, Step::ReplaceBackup, Step::SyncFolder, Step::Release})
            QTest::newRow(qPrintable(stepName(step))) << stepName(step);
    }

    void theMainProgramKilledDuringTheConversion()
    {
        QFETCH(QString, step);
        layFixture();
        {
            ProgramProcess zarno(QStringLiteral("ZARNO"), folder(),
                                 {{QStringLiteral("ZARNO_CONVERT_STOP_AT"), step}});
            zarno.start();
            QTRY_VERIFY_WITH_TIMEOUT(zarno.stopped(), 30000);
            zarno.kill();
        }
        // Whole, in one form or the other, and the next start converts it.
        QString wrong = checkDatabase(QStringLiteral("ZARNO.mdb"), db::CipherForm::Current);
        if (!wrong.isEmpty())
            wrong = checkDatabase(QStringLiteral("ZARNO.mdb"), db::CipherForm::Legacy);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        const Outcome next = runWork(Job::Convert, folder(), settings::databasePassword());
        QVERIFY2(next.ok, qPrintable(next.description));
        wrong = checkDatabase(QStringLiteral("ZARNO.mdb"), db::CipherForm::Current);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The old file is kept, under its second name when the kill came
        // between the swap and the rename of that name.
        const QString kept = QFile::exists(file(QStringLiteral("ZARNO.bak")))
                                 ? QStringLiteral("ZARNO.bak")
                                 : QStringLiteral("ZARNO.bak.new");
        wrong = checkDatabase(kept, db::CipherForm::Legacy);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_GUILESS_MAIN(TestOlderFormConversion)
#include "tst_OlderFormConversion.moc"

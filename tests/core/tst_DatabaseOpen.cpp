// The main program's open of a data folder that the last landing made, in the
// older cipher form: converted at once when the file is free, read in its
// form while the tray program has it open, and converted at a later start.
#include "core/DatabaseConnection.h"
#include "platform/DatabaseLock.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zarno;

class TestDatabaseOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anOlderFormIsConvertedOnceTheTrayProgramLetsGo()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("ZARNO.mdb"));
        QVERIFY(QFile::copy(
            QStringLiteral(ZARNO_TEST_SOURCE_DIR "/../compactor/fixtures/last-landing.mdb"),
            database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("ZARNO_HOME", QFile::encodeName(dir.path()));
        dialogs::Seam seam;

        DatabaseLock tray(DatabaseLock::pathIn(dir.path()));
        QVERIFY(tray.lockShared(DatabaseLock::Holder::TrayProgram));
        QVERIFY(core::SubOpenDatabase());
        QCOMPARE(core::database().form(), db::CipherForm::Legacy);
        QCOMPARE(core::database().scalar(QStringLiteral("SELECT count(*) FROM User")).toInt(), 3);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ZARNO.bak"))));
        core::setDatabase(nullptr);
        tray.unlock();

        QVERIFY(core::SubOpenDatabase());
        QCOMPARE(core::database().form(), db::CipherForm::Current);
        QCOMPARE(core::database().scalar(QStringLiteral("SELECT count(*) FROM User")).toInt(), 3);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ZARNO.bak"))));
        // The main program holds its lock again.
        QVERIFY(!tray.lockExclusive());
        core::setDatabase(nullptr);
        QVERIFY(seam.shown().isEmpty());
    }
};

QTEST_MAIN(TestDatabaseOpen)
#include "tst_DatabaseOpen.moc"

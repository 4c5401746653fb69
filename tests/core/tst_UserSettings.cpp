// A user's record read into program variables, and the moves of the main
// window it asks for.
#include "core/SharedRoutines.h"
#include "core/UserSettings.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"

#include <QTest>

using namespace zarno;
using namespace zarno::core;

Q_DECLARE_METATYPE(core::UserRecord)
Q_DECLARE_METATYPE(std::vector<core::FrameStep>)

namespace {

QByteArray stored(const QString& plain)
{
    return scrambledToBlob(*core::ScrambleText(plain));
}

const QDate kToday(2026, 12, 26);
constexpr int kWorkArea = 10800;

} // namespace

class TestUserSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void variables_data()
    {
        QTest::addColumn<core::UserRecord>("record");
        QTest::addColumn<QString>("smtpServer");
        QTest::addColumn<bool>("showPlanner");
        QTest::addColumn<QString>("lastWindow2");
        QTest::addColumn<qint64>("mailInterval");
        QTest::addColumn<double>("offset");

        core::UserRecord plain;
        plain.UserID = 7;
        plain.Name = QStringLiteral("Ann");
        QTest::newRow("empty fields") << plain << "" << true << "kept" << qint64(0) << 0.0;

        core::UserRecord smtp = plain;
        smtp.SMTP = QStringLiteral("smtp.example.org\r\nann\r\nsecret");
        QTest::newRow("SMTP server is the first line")
            << smtp << "smtp.example.org" << true << "kept" << qint64(0) << 0.0;
        smtp.SMTP = QStringLiteral("smtp.example.org");
        QTest::newRow("SMTP without a break")
            << smtp << "smtp.example.org" << true << "kept" << qint64(0) << 0.0;
        smtp.SMTP = QStringLiteral("\r\nann");
        QTest::newRow("SMTP with an empty first line")
            << smtp << "\r\nann" << true << "kept" << qint64(0) << 0.0;

        core::UserRecord cities = plain;
        cities.ShowCityList = true;
        QTest::newRow("city list only") << cities << "" << false << "kept" << qint64(0) << 0.0;

        core::UserRecord window2 = plain;
        window2.Window2 = true;
        QTest::newRow("two windows, none remembered")
            << window2 << "" << true << "Tasks" << qint64(0) << 0.0;
        window2.LastWindow2 = QStringLiteral("Contacts");
        QTest::newRow("two windows, contacts")
            << window2 << "" << true << "Contacts" << qint64(0) << 0.0;
        UserRecord oneWindow = window2;
        oneWindow.Window2 = false;
        QTest::newRow("one window leaves the second unread")
            << oneWindow << "" << true << "kept" << qint64(0) << 0.0;

        UserRecord numbers = plain;
        numbers.MailInterval = 15;
        numbers.HomeCityTimeOffset = -3.5;
        QTest::newRow("numbers") << numbers << "" << true << "kept" << qint64(15) << -3.5;
    }
    void variables()
    {
        QFETCH(core::UserRecord, record);
        QFETCH(QString, smtpServer);
        QFETCH(bool, showPlanner);
        QFETCH(QString, lastWindow2);
        QFETCH(qint64, mailInterval);
        QFETCH(double, offset);

        core::UserVariables before;
        before.gLastWindow2 = QStringLiteral("kept");
        before.gCurrentUserID = 99;
        before.gUserPassword = QStringLiteral("old");
        const auto loaded = core::loadUserSettings(record, before, kToday, kWorkArea);
        const core::UserVariables& v = loaded.variables;
        QCOMPARE(v.gCurrentUserID, record.UserID);
        QCOMPARE(v.gUserName, record.Name);
        QCOMPARE(v.gUserPassword, QString());
        QCOMPARE(v.gSMTPServer, smtpServer);
        QCOMPARE(v.gShowPlanner, showPlanner);
        QCOMPARE(v.gLastWindow2, lastWindow2);
        QCOMPARE(v.gMailInterval, mailInterval);
        QCOMPARE(v.gHomeCityTimeOffset, offset);
        QCOMPARE(v.gAnniversaryListDate, kToday);
    }

    void passwordsAreUnscrambled()
    {
        core::UserRecord r;
        r.UserID = 1;
        r.UsePassword = true;
        r.Password = stored(QStringLiteral("Secret"));
        r.MailPassword = stored(QStringLiteral("pop3pass"));
        core::UserVariables before;
        before.gMailPassword = QStringLiteral("previous");
        auto v = core::loadUserSettings(r, before, kToday, kWorkArea).variables;
        QVERIFY(v.gUsePassword);
        QCOMPARE(v.gUserPassword, QStringLiteral("Secret"));
        QCOMPARE(v.gMailPassword, QStringLiteral("pop3pass"));

        // A logon password too long for the key cannot be read back; a mail
        // password is scrambled a key's length at a time and can.
        r.Password = scrambledToBlob(QString(21, QLatin1Char('x')));
        const QString longPassword = QStringLiteral("a mail password of 37 characters long");
        r.MailPassword = scrambledToBlob(scrambleLongText(longPassword, settings::scrambleKey()));
        r.SMTPPassword =
            scrambledToBlob(scrambleLongText(QStringLiteral("smtp"), settings::scrambleKey()));
        v = loadUserSettings(r, before, kToday, kWorkArea).variables;
        QCOMPARE(v.gUserPassword, QString());
        QCOMPARE(v.gMailPassword, longPassword);
        QCOMPARE(v.gSMTPPassword, QStringLiteral("c210cA=="));
    }

    void frameSteps_data()
    {
        QTest::addColumn<core::UserRecord>("record");
        QTest::addColumn<std::vector<core::FrameStep>>("steps");
        using S = core::FrameStep;
        core::UserRecord r;
        r.UserID = 1;
        QTest::newRow("no place stored: centred")
            << r << std::vector<S>{{S::CentreTop},  {S::CentreLeft},  {S::Height, 3255},
                                   {S::Topmost, 0}, {S::Width, 6810}, {S::PlaceCorner}};
        core::UserRecord placed = r;
        placed.LocationTop = 1200;
        placed.LocationLeft = 3000;
        placed.KeepOnTop = true;
        placed.Window2 = true;
        QTest::newRow("stored place, on top, two windows")
            << placed << std::vector<S>{{S::Top, 1200},  {S::Left, 3000},   {S::Height, 3255},
                                        {S::Topmost, 1}, {S::Width, 11700}, {S::PlaceCorner}};
        core::UserRecord stretched = placed;
        stretched.Stretch = true;
        stretched.KeepOnTop = false;
        stretched.Window2 = false;
        QTest::newRow("stretched goes to the top, work-area high")
            << stretched
            << std::vector<S>{{S::Top, 1200},         {S::Left, 3000}, {S::Top, 0},
                              {S::Height, kWorkArea}, {S::Topmost, 0}, {S::Width, 6810},
                              {S::PlaceCorner}};
        core::UserRecord locked = stretched;
        locked.UsePassword = true;
        QTest::newRow("stretched with a password keeps its top")
            << locked << std::vector<S>{{S::Top, 1200},  {S::Left, 3000},  {S::Height, 3255},
                                        {S::Topmost, 0}, {S::Width, 6810}, {S::PlaceCorner}};
    }
    void frameSteps()
    {
        QFETCH(core::UserRecord, record);
        QFETCH(std::vector<core::FrameStep>, steps);
        const auto loaded = core::loadUserSettings(record, {}, kToday, kWorkArea);
        QCOMPARE(loaded.frameSteps.size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            QCOMPARE(int(loaded.frameSteps[i].kind), int(steps[i].kind));
            QCOMPARE(loaded.frameSteps[i].value, steps[i].value);
        }
    }

    void emptyNumbersKeepTheirVariables()
    {
        core::UserRecord r;
        r.UserID = 3;
        core::UserVariables before;
        before.gStick = 4;
        before.gMain2ndTop = 500;
        auto v = core::loadUserSettings(r, before, kToday, kWorkArea).variables;
        QCOMPARE(v.gStick, 4);
        QCOMPARE(v.gMain2ndTop, 500);
        r.Stick = 2;
        r.Main2ndTop = 100;
        v = loadUserSettings(r, before, kToday, kWorkArea).variables;
        QCOMPARE(v.gStick, 2);
        QCOMPARE(v.gMain2ndTop, 100);
    }
};

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_UserSettings.moc"

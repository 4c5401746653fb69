// The preferences window on real widgets: what loading, clicking the city
// list and closing write to the database.
#include "PlannerTestDb.h"

#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "platform/Dialogs.h"
#include "platform/Scrambler.h"
#include "platform/WindowRegistry.h"
#include "shell/UserPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;
using zarno::planner::testing::PlannerTestDb;

namespace {

class TopmostFrame : public MainFrame {
public:
    TopmostFrame() { setInstance(this); }
    ~TopmostFrame() override { setInstance(nullptr); }
    QWidget* widget() override { return &m_window; }
    QRect frameRectTwips() const override { return {0, 0, 6810, 3495}; }
    void setFrameSizeTwips(int, int) override {}
    void setFrameTopLeftTwips(int, int) override {}
    void setTopmost(bool on) override { topmost = on; }
    void hidePanels() override {}
    bool panelsVisible() const override { return false; }
    void setPanelHeightsTwips(int) override {}
    QMdiArea* mdiArea() const override { return nullptr; }
    Toolbar* toolbar() const override { return nullptr; }
    void setStatusBarEnabled(bool) override {}
    void handleLinkRequest(const QString&) override {}
    void disableUnavailable() override {}
    void setStatusMessage(const QString&) override {}

    bool topmost = false;

private:
    QWidget m_window;
};

} // namespace

class TestUserPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openingWritesNothing();
    void closingWritesTheSettings();
    void cityClicksWriteOnlyTheUsersLink();
    void failedLoadSavesNothing();
    void stayOnTopActsAtOnce();

private:
    UserPrefs* open();
    QStringList userRows();
    QStringList links();
    int row(const QString& city) const;

    std::unique_ptr<PlannerTestDb> m_db;
    std::unique_ptr<TopmostFrame> m_frame;
    std::unique_ptr<dialogs::Seam> m_seam;
    UserPrefs* m_prefs = nullptr;
    qint64 m_ann = 0;
    qint64 m_bob = 0;
};

void TestUserPrefs::initTestCase()
{
    registerUserPrefs();
}

void TestUserPrefs::init()
{
    // The program's connection opens the fixture's file.
    m_db = std::make_unique<PlannerTestDb>();
    core::setDatabase(db::Database::open(m_db->db().path(), QStringLiteral("test key")));
    m_ann = core::UserStore(core::database()).add(QStringLiteral("Ann"));
    m_bob = core::UserStore(core::database()).add(QStringLiteral("Bob"));
    core::app().clearUser();
    core::app().gCurrentUserID = m_ann;
    m_frame = std::make_unique<TopmostFrame>();
    m_seam = std::make_unique<dialogs::Seam>();
}

void TestUserPrefs::cleanup()
{
    if (m_prefs)
        WindowRegistry::unload(m_prefs);
    m_prefs = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::setDatabase(nullptr);
    m_db.reset();
    m_seam.reset();
    m_frame.reset();
}

UserPrefs* TestUserPrefs::open()
{
    m_prefs = qobject_cast<UserPrefs*>(core::loadChild(QStringLiteral("UserPrefs")));
    return m_prefs;
}

QStringList TestUserPrefs::userRows()
{
    QStringList rows;
    db::Statement q =
        core::database().prepare(QStringLiteral("SELECT * FROM \"User\" ORDER BY UserID"));
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.columnCount(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join(u'|');
    }
    return rows;
}

QStringList TestUserPrefs::links()
{
    QStringList rows;
    db::Statement q = core::database().prepare(
        QStringLiteral("SELECT u.UserLink, c.\"City name\" FROM \"User cities\" AS u JOIN Cities "
                       "AS c ON c.CityID = u.CityLink ORDER BY u.UserLink, c.CityID"));
    while (q.next())
        rows << q.value(0).toString() + u' ' + q.value(1).toString();
    return rows;
}

int TestUserPrefs::row(const QString& city) const
{
    const auto items = m_prefs->Listing()->findItems(city, Qt::MatchExactly);
    return items.size() == 1 ? m_prefs->Listing()->row(items.first()) : -1;
}

void TestUserPrefs::openingWritesNothing()
{
    core::database().exec(
        QStringLiteral("INSERT INTO \"User cities\" SELECT :u, CityID FROM Cities "
                       "WHERE \"City name\" IN ('Tokyo', 'London')"),
        {{QStringLiteral(":u"), m_ann}});
    const QStringList users = userRows();
    const QStringList chosen = links();
    QVERIFY(open());
    QCOMPARE(userRows(), users);
    QCOMPARE(links(), chosen);
    QVERIFY(m_prefs->ChkPrefs(1)->isEnabled());
    QCOMPARE(m_prefs->Listing()->item(row(QStringLiteral("Tokyo")))->checkState(), Qt::Checked);
    QCOMPARE(m_prefs->Listing()->item(row(QStringLiteral("Paris")))->checkState(), Qt::Unchecked);
    QVERIFY(m_prefs->Listing()->count() >= 40);
    QCOMPARE(m_prefs->ListHomeCity()->count(), m_prefs->Listing()->count());
    QCOMPARE(m_prefs->ListHomeCity()->currentIndex(), 0);
    QVERIFY(m_seam->shown().isEmpty());
}

void TestUserPrefs::closingWritesTheSettings()
{
    QVERIFY(open());
    // Masked, and no longer than the logon prompt takes.
    QCOMPARE(m_prefs->UserPasswordTxT()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(m_prefs->UserPasswordTxT(), QStringLiteral("secret1234"));
    QCOMPARE(m_prefs->UserPasswordTxT()->text(), QStringLiteral("secret12"));
    m_prefs->ChkPrefs(1)->setChecked(true);
    m_prefs->OptPrefs(1)->setChecked(true);
    m_prefs->LstStick()->setCurrentIndex(3);
    const int delhi = m_prefs->ListHomeCity()->findText(QStringLiteral("New Delhi"));
    QVERIFY(delhi > 0);
    m_prefs->ListHomeCity()->setCurrentIndex(delhi);
    WindowRegistry::unload(m_prefs);
    m_prefs = nullptr;

    const auto ann = core::UserStore(core::database()).find(m_ann);
    QVERIFY(ann);
    QVERIFY(ann->Stretch);
    QVERIFY(ann->ShowCityList);
    QVERIFY(!ann->ShowPlanner);
    QVERIFY(!ann->UsePassword);
    QCOMPARE(ann->Stick, std::optional<qint64>(3));
    QCOMPARE(ann->HomeCityTimeOffset, std::optional<double>(5.5));
    QCOMPARE(core::database()
                 .scalar(QStringLiteral("SELECT HomeCityIndex FROM \"User\" WHERE UserID = "
                                        ":u"),
                         {{QStringLiteral(":u"), m_ann}})
                 .toInt(),
             delhi);
    // Stored scrambled, even with the lock off.
    QVERIFY(!ann->Password.isEmpty());
    QCOMPARE(core::ScrambleText(scrambledFromBlob(ann->Password)),
             std::optional<QString>("secret12"));
    QVERIFY(ann->Password != QByteArray("secret12"));
    QCOMPARE(core::app().gHomeCityTimeOffset, 5.5);
    QVERIFY(core::app().gShowCityList);

    // The next opening shows what was stored; a locked account hides the box.
    core::UserStore(core::database()).setPassword(m_ann, true, ann->Password);
    QVERIFY(open());
    QCOMPARE(m_prefs->ListHomeCity()->currentIndex(), delhi);
    QVERIFY(m_prefs->CkUsePassword()->isChecked());
    QVERIFY(m_prefs->UserPasswordTxT()->isHidden());
    m_prefs->CkUsePassword()->setChecked(false);
    QVERIFY(!m_prefs->UserPasswordTxT()->isHidden());
    QCOMPARE(m_prefs->UserPasswordTxT()->text(), QStringLiteral("secret12"));
}

void TestUserPrefs::cityClicksWriteOnlyTheUsersLink()
{
    // Bob chose Tokyo before Ann opens her preferences.
    core::database().exec(
        QStringLiteral("INSERT INTO \"User cities\" SELECT :u, CityID FROM Cities "
                       "WHERE \"City name\" = 'Tokyo'"),
        {{QStringLiteral(":u"), m_bob}});
    QVERIFY(open());
    const int tokyo = row(QStringLiteral("Tokyo"));
    QVERIFY(tokyo >= 0);
    QListWidgetItem* item = m_prefs->Listing()->item(tokyo);
    QCOMPARE(item->checkState(), Qt::Unchecked);

    item->setCheckState(Qt::Checked);
    QCOMPARE(links(), (QStringList{QStringLiteral("%1 Tokyo").arg(m_ann),
                                   QStringLiteral("%1 Tokyo").arg(m_bob)}));
    item->setCheckState(Qt::Unchecked);
    QCOMPARE(links(), QStringList{QStringLiteral("%1 Tokyo").arg(m_bob)});
    QVERIFY(m_seam->shown().isEmpty());
}

void TestUserPrefs::failedLoadSavesNothing()
{
    core::app().gCurrentUserID = m_bob;
    core::database().exec(QStringLiteral("UPDATE \"User\" SET Stretch = 1 WHERE UserID = :u"),
                          {{QStringLiteral(":u"), m_bob}});
    // The row is gone between the logon and the opening.
    const qint64 gone = m_bob + 100;
    core::app().gCurrentUserID = gone;
    const QStringList users = userRows();
    QVERIFY(open());
    QCOMPARE(m_seam->lastPrompt(), QStringLiteral("Error could not locate user record!"));
    QVERIFY(!m_prefs->ChkPrefs(1)->isEnabled());
    // A row that appears later is not overwritten by blank controls.
    core::database().exec(QStringLiteral("UPDATE \"User\" SET UserID = :g WHERE UserID = :u"),
                          {{QStringLiteral(":g"), gone}, {QStringLiteral(":u"), m_bob}});
    const QStringList moved = userRows();
    WindowRegistry::unload(m_prefs);
    m_prefs = nullptr;
    QCOMPARE(userRows(), moved);
    QVERIFY(moved != users);
}

void TestUserPrefs::stayOnTopActsAtOnce()
{
    QVERIFY(open());
    QVERIFY(!m_frame->topmost);
    m_prefs->ChkPrefs(0)->click();
    QVERIFY(m_frame->topmost);
    m_prefs->ChkPrefs(0)->click();
    QVERIFY(!m_frame->topmost);
}

QTEST_MAIN(TestUserPrefs)
#include "tst_UserPrefs.moc"

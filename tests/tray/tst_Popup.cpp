// The notice panel on real widgets, driven over the link as the main
// program drives it.
#include "TrayTestDb.h"

#include "tray/Popup.h"
#include "tray/TrayIcon.h"

#include "platform/Clock.h"
#include "platform/DdeLink.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace zarno;
using namespace zarno::tray;
using zarno::tray::testing::at;
using zarno::tray::testing::TrayTestDb;

namespace {

struct Start {
    QString program;
    QStringList arguments;
};

} // namespace

class TestPopup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TrayTestDb> m_db;
    std::unique_ptr<ScopedMockClock> m_clock;
    std::unique_ptr<Popup> m_popup;
    std::unique_ptr<DdeClient> m_watcher; // the main program's automatic link
    QList<Start> m_starts;
    qint64 m_ann = 0;

    std::unique_ptr<DdeClient> link(DdeClient::LinkMode mode)
    {
        auto client = std::make_unique<DdeClient>(linkEndpoint(m_db->folder()));
        client->setLinkTopic(QStringLiteral("Popup|Popup"));
        client->setLinkItem(QStringLiteral("DDELink"));
        if (!client->setLinkMode(mode))
            return nullptr;
        return client;
    }
    bool poke(const QString& text)
    {
        const auto client = link(DdeClient::Manual);
        return client && client->linkPoke(text);
    }
    template <typename T = QWidget> T* control(const QString& name) const
    {
        return m_popup->findChild<T*>(name);
    }
    QString line(int index) const
    {
        return control<QLabel>(QStringLiteral("LbLInfo%1").arg(index))->text();
    }
    QWidget* standIn() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("TrayStandIn"))
                return widget;
        }
        return nullptr;
    }
    QSize screen() const { return twips::screenSize(); }
    // Shows the panel as a click on the icon does, and waits for the slide.
    void showPanel()
    {
        QTest::mousePress(standIn(), Qt::LeftButton);
        QTRY_VERIFY(m_popup->isVisible() && !m_popup->isMoving());
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TrayTestDb>();
        m_clock = std::make_unique<ScopedMockClock>(at(8, 9, 30));
        m_ann = m_db->addUser(QStringLiteral("Ann"));
        m_starts.clear();
        PopupSetup setup{m_db->folder(), QStringLiteral("/opt/zarno/bin"),
                         [this](const QString& program, const QStringList& arguments) {
                             m_starts.append({program, arguments});
                             return true;
                         }};
        m_popup = std::make_unique<Popup>(setup);
        QVERIFY(m_popup->Form_Load());
        m_watcher = link(DdeClient::Automatic);
        QVERIFY(m_watcher);
    }
    void cleanup()
    {
        m_watcher.reset();
        m_popup.reset();
        m_clock.reset();
        m_db.reset();
    }

    // Start-up leaves the panel hidden in its corner with the icon shown and
    // the ready text in the box; the user's id then fills the panel, and
    // the next tick slides it in for the due reminder.
    void startUpAndUserPoke()
    {
        QVERIFY(!m_popup->isVisible());
        QVERIFY(m_popup->isTrayIconAdded());
        QVERIFY(m_popup->helpFile().endsWith(QStringLiteral("/ZARNO.hlp")));
        QVERIFY(standIn());
        QCOMPARE(standIn()->windowTitle(), "Quorvane");
        QTRY_COMPARE(m_watcher->text(), "I am here");
        const QRect place = m_popup->twipsGeometry();
        QCOMPARE(place.left(), screen().width() - 4095 - 100);
        QCOMPARE(place.top(), shownTop(screen().height(), 1755));

        m_db->addEvent(m_ann, QStringLiteral("Going on"), at(8, 9, 0), 60);
        m_db->addEvent(m_ann, QStringLiteral("Dentist"), at(8, 14, 5));
        QVERIFY(poke(QString::number(m_ann)));
        QTRY_COMPARE(line(0), "(12/08/26 02:05 PM) Dentist");
        QCOMPARE(control<QLabel>(QStringLiteral("LbLHeadding"))->text(), "NVX info for Ann");

        QTRY_VERIFY(m_popup->isVisible());
        QVERIFY(control(QStringLiteral("NotificationPanel"))->isVisible());
        QVERIFY(control(QStringLiteral("NoticeImage0"))->isVisible());
        QVERIFY(!control(QStringLiteral("NoticeImage1"))->isVisible());
        QCOMPARE(line(2), "Mail 0 (Contacts = 0)");
        QTRY_VERIFY(!m_popup->isMoving());
        QCOMPARE(m_popup->twipsGeometry().top(), shownTop(screen().height(), 1755));
    }

    void secondCopyEndsAtOnce()
    {
        Popup second(PopupSetup{m_db->folder(), QString(), {}});
        QVERIFY(!second.Form_Load());
        QVERIFY(!second.isTrayIconAdded());
        QVERIFY(!second.DDELink().isListening());
        QVERIFY(poke(QStringLiteral("-999")));
    }

    void quitTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("a letter first") << "x7";
    }
    void quitTexts()
    {
        QFETCH(QString, text);
        QSignalSpy ended(m_popup.get(), &Popup::programEnded);
        QVERIFY(poke(text));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(!m_popup->isTrayIconAdded());
    }

    // The program's own requests would read as "quit" if they reached its
    // parser. After "-1" a request also starts the main program, once.
    void requestsAndMainClosed()
    {
        QSignalSpy ended(m_popup.get(), &Popup::programEnded);
        showPanel();
        QVERIFY(poke(QStringLiteral("-999")));
        QVERIFY(poke(QStringLiteral("-1")));
        QTRY_VERIFY(m_popup->isMainClosed());

        QTest::mouseClick(control(QStringLiteral("LbLInfo2")), Qt::LeftButton);
        QTRY_COMPARE(m_watcher->text(), "M2");
        QCOMPARE(m_starts.size(), 1);
        QCOMPARE(m_starts[0].program, "/opt/zarno/bin/ZARNO");
        QCOMPARE(m_starts[0].arguments, QStringList{"M2"});
        QVERIFY(!m_popup->isMainClosed());

        QTest::mouseClick(control(QStringLiteral("LbLInfo1")), Qt::LeftButton);
        QTRY_COMPARE(m_watcher->text(), "M1");
        QCOMPARE(m_starts.size(), 1);
        QCOMPARE(ended.size(), 0);
        // A user id ends the main-closed state too.
        QVERIFY(poke(QStringLiteral("-1")));
        QVERIFY(poke(QString::number(m_ann)));
        QTRY_VERIFY(!m_popup->isMainClosed());
        QCOMPARE(ended.size(), 0);
    }

    // The events line asks for the next event; a row of the events list,
    // under the pointer, for its own.
    void eventRequests()
    {
        (*m_clock)->setNow(at(8, 7, 0, 30));
        m_db->addEvent(m_ann, QStringLiteral("Train"), at(8, 8, 0));
        m_db->addEvent(m_ann, QStringLiteral("Meeting"), at(9, 9, 0));
        showPanel();
        QTest::mouseClick(control(QStringLiteral("LbLInfo0")), Qt::LeftButton);
        QTRY_COMPARE(m_watcher->text(), "M0");

        QVERIFY(poke(QString::number(m_ann)));
        QTRY_COMPARE(line(0), "(12/08/26 08:00 AM) Train");
        QTest::mouseClick(control(QStringLiteral("LbLInfo0")), Qt::LeftButton);
        QTRY_COMPARE(m_watcher->text(), "M012/08/2026096");

        QTest::mouseClick(control(QStringLiteral("PopImage0")), Qt::LeftButton);
        QTRY_VERIFY(m_popup->twipsGeometry().width() == 8595 && !m_popup->isMoving());
        auto* grid = control<FlexGrid>(QStringLiteral("Grid0"));
        QCOMPARE(grid->rows(), 2);
        const QPoint first = grid->visualItemRect(grid->item(0, 2)).center();
        const QPoint second = grid->visualItemRect(grid->item(1, 2)).center();
        QCOMPARE(grid->row(), 1);
        QTest::mouseMove(grid->viewport(), first);
        QTRY_COMPARE(grid->row(), 0);
        QCOMPARE(grid->colSel(), 2);
        QTest::mouseMove(grid->viewport(), second);
        QTRY_COMPARE(grid->row(), 1);
        // The double-click's first press is a click of its own.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);
        QTRY_COMPARE(m_watcher->text(), "M012/09/2026108");
        QVERIFY(m_starts.isEmpty());
    }

    // Two due reminders: the strip without the single-event picture, and
    // "&View panel" opens the events list beside the panel.
    void viewPanelWithTwoDue()
    {
        m_db->addEvent(m_ann, QStringLiteral("Going on"), at(8, 9, 0), 60);
        m_db->addEvent(m_ann, QStringLiteral("Also on"), at(8, 9, 15), 60);
        QVERIFY(poke(QString::number(m_ann)));
        QTRY_VERIFY(control(QStringLiteral("NotificationPanel"))->isVisible());
        QTRY_VERIFY(!m_popup->isMoving());
        QVERIFY(!control(QStringLiteral("NoticeImage0"))->isVisible());

        QTest::mouseClick(control(QStringLiteral("CmdButton")), Qt::LeftButton);
        QCOMPARE(m_popup->twipsGeometry().width(), 8680);
        QCOMPARE(m_popup->twipsGeometry().left(), screen().width() - 8680 - 100);
        QVERIFY(control(QStringLiteral("NotificationPanel"))->isHidden());
        QCOMPARE(m_popup->state().notice.gEventsDueCount, 0);
        const QObjectList stack = m_popup->children();
        for (int i = 1; i < 4; ++i) {
            QVERIFY(stack.indexOf(control(QStringLiteral("Grid0"))) >
                    stack.indexOf(control(QStringLiteral("Grid%1").arg(i))));
        }
        const QPoint refresh = control(QStringLiteral("CmdRefresh"))->geometry().topRight();
        QVERIFY(refresh.x() < m_popup->width() && refresh.x() > m_popup->width() - 20);
    }

    // The same image twice widens, then collapses; another image while wide
    // only swaps the list in front.
    void imagesWidenAndCollapse()
    {
        showPanel();
        auto* mailLabel = control(QStringLiteral("MailDisplayType"));
        QTest::mouseClick(control(QStringLiteral("PopImage1")), Qt::LeftButton);
        QTRY_VERIFY(m_popup->twipsGeometry().width() == 8595 && !m_popup->isMoving());
        QCOMPARE(m_popup->twipsGeometry().left(), screen().width() - 8595 - 100);
        QVERIFY(mailLabel->isHidden());

        QTest::mouseClick(control(QStringLiteral("PopImage2")), Qt::LeftButton);
        QVERIFY(mailLabel->isVisible());
        QCOMPARE(m_popup->twipsGeometry().width(), 8595);
        QCOMPARE(m_popup->selectedImage(), 2);

        QTest::mouseClick(control(QStringLiteral("PopImage2")), Qt::LeftButton);
        QTRY_VERIFY(m_popup->twipsGeometry().width() == 4095 && !m_popup->isMoving());
        QCOMPARE(m_popup->twipsGeometry().left(), screen().width() - 4095 - 100);
        QCOMPARE(m_popup->twipsGeometry().top(), screen().height() - 1755 - 500);

        QTest::mouseClick(control(QStringLiteral("PopImage0")), Qt::LeftButton);
        QVERIFY(mailLabel->isHidden());
    }

    // The icon: a left click slides the panel in and out; its menu's
    // "&Close" ends the program without a word to the main program.
    void trayIcon()
    {
        QTest::mousePress(standIn(), Qt::LeftButton);
        QTRY_VERIFY(m_popup->isVisible() && !m_popup->isMoving());
        QCOMPARE(m_popup->twipsGeometry().top(), shownTop(screen().height(), 1755));
        QTest::mousePress(standIn(), Qt::LeftButton);
        QTRY_VERIFY(!m_popup->isVisible());

        QTest::mousePress(standIn(), Qt::RightButton);
        QTRY_VERIFY(m_popup->trayMenu().isVisible());
        const QList<QAction*> entries = m_popup->trayMenu().actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0]->text(), "&Close");
        m_popup->trayMenu().hide();

        QTRY_COMPARE(m_watcher->text(), "I am here");
        QSignalSpy ended(m_popup.get(), &Popup::programEnded);
        entries[0]->trigger();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(!m_popup->isTrayIconAdded());
        QTest::qWait(50);
        QCOMPARE(m_watcher->text(), "I am here");
    }

    void errorPanel_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("positive") << 3021 << " 3021";
        QTest::newRow("negative") << -5 << "-5";
    }
    void errorPanel()
    {
        QFETCH(int, number);
        QFETCH(QString, shown);
        showPanel();
        m_popup->SubShowErrorPanel(number, QStringLiteral("No current record."),
                                   QStringLiteral("Error loading event data!"));
        QVERIFY(control(QStringLiteral("ErrorPanel"))->isVisible());
        QCOMPARE(control<QLabel>(QStringLiteral("ErrorVal0"))->text(), shown);
        QCOMPARE(control<QLabel>(QStringLiteral("ErrorVal1"))->text(), "No current record.");
        QCOMPARE(control<QLabel>(QStringLiteral("ErrorVal2"))->text(), "Error loading event data!");
        QTest::mouseClick(control(QStringLiteral("BtnHideError")), Qt::LeftButton);
        QVERIFY(control(QStringLiteral("ErrorPanel"))->isHidden());
    }

    void f5Refreshes()
    {
        showPanel();
        QVERIFY(poke(QString::number(m_ann)));
        QTRY_COMPARE(line(0), "No events planned!");
        m_db->addEvent(m_ann, QStringLiteral("Dentist"), at(8, 14, 5));
        QTest::keyClick(m_popup.get(), Qt::Key_F5);
        QCOMPARE(line(0), "(12/08/26 02:05 PM) Dentist");
    }
};

QTEST_MAIN(TestPopup)
#include "tst_Popup.moc"

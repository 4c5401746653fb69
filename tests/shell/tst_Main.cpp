// The main window on real widgets: start-up on a fresh data folder, the
// toolbar's first state, the timer and the size rule.
#include "WidgetShown.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QRegion>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace zarno;
using namespace zarno::core;
using namespace zarno::shell;

class TestMain : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void openUrl(const QUrl& url) { m_opened.append(url); }

private:
    QList<QUrl> m_opened;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<Main> m_main;

    Main& loadMain(bool hotKeyAvailable = false)
    {
        m_main = std::make_unique<Main>(std::make_unique<FakeHotKey>(hotKeyAvailable));
        [&] {
            QVERIFY(m_main->MDIForm_Load());
        }();
        return *m_main;
    }
    // Twips become whole pixels (15 a pixel here), as they do on screen.
    static QSize pixels(int widthTwips, int heightTwips)
    {
        return {widthTwips / 15, heightTwips / 15};
    }
    // The window as its layout sizes it: its whole width, its height inside
    // the title bar and borders.
    QSize layoutPixels() const { return {m_main->frameGeometry().width(), m_main->height()}; }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("ZARNO_HOME", m_root->filePath(QStringLiteral("data")).toLocal8Bit());
        m_seam = std::make_unique<dialogs::Seam>();
        core::app() = core::ProgramVariables{};
    }
    void cleanup()
    {
        m_main.reset();
        core::setDatabase(nullptr);
        m_seam.reset();
        m_root.reset();
    }

    // The build puts the help file beside the programs; F1, wherever the
    // focus is, and Users > Help hand that file to the desktop.
    void f1AndHelpOpenTheHelpFileBesideTheProgram()
    {
        const QFileInfo shipped(QStringLiteral(ZARNO_BIN_DIR "/ZARNO.hlp"));
        QVERIFY(shipped.isFile());
        QVERIFY(shipped.size() > 0);

        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        const auto unset =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        Main& main = loadMain();
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QUrl help = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/ZARNO.hlp"));
        QCOMPARE(QUrl::fromLocalFile(main.helpFile()), help);

        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &main, Qt::Key_F1);
        QCOMPARE(m_opened, QList<QUrl>{help});

        Toolbar& toolbar = *main.toolbar();
        QAction* entry =
            toolbar.menuEntry(toolbar.buttonIndex(QStringLiteral("Users")), QStringLiteral("Help"));
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(m_opened, (QList<QUrl>{help, help}));
    }

    void startUpOpensTheDatabaseAndEnablesOnlyUsers()
    {
        Main& main = loadMain(true);
        QVERIFY(m_seam->shown().isEmpty());
        QVERIFY(core::hasDatabase());
        QVERIFY(main.isVisible());
        QCOMPARE(main.windowTitle(), QStringLiteral("Quorvane NVX"));
        QVERIFY(!main.statusBarControl()->isEnabled());
        QCOMPARE(main.toolbar()->stateString(), QStringLiteral("1t2f3f4f5f6f7f8f"));
        const QStringList keys{"Users",    "Calendar", "Launcher",    "Tasks",
                               "Contacts", "Mail",     "Anniversary", "Passwords"};
        const QStringList captions{"&Users",    "&Calendar",   "&Launcher",    "&Tasks",
                                   "&Contacts", "&Mail check", "&Anniversary", "&Passwords"};
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(main.toolbar()->buttonKey(i), keys[i - 1]);
            QCOMPARE(main.toolbar()->button(i)->text(), captions[i - 1]);
            QCOMPARE(main.toolbar()->imageIndex(i), i);
        }
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Main")));
        QVERIFY(core::app().gPlannerDate == std::nullopt);
        QCOMPARE(main.helpFile(), QCoreApplication::applicationDirPath() + "/ZARNO.hlp");
    }

    void refusedHotKeyIsToldAndStartUpGoesOn()
    {
        loadMain(false);
        QCOMPARE(m_seam->shown().size(), 1);
        const auto box = m_seam->shown().first();
        QCOMPARE(box.prompt,
                 QStringLiteral("The hotkey [Shift + Enter] can't be used on this computer!"));
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.style, int(dialogs::vbOKOnly));
        QVERIFY(core::hasDatabase());
    }

    void timerShowsUptimeAndClearsTheMessageEverySixthTick()
    {
        ScopedMockClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 30)));
        clock->setUptimeMs(3599999);
        Main& main = loadMain(true);
        main.timer().stop();
        main.Timer_Timer();
        QCOMPARE(main.windowTitle(),
                 QStringLiteral("Quorvane NVX (0 hours 60 minutes since Windows startup)"));
        clock->setUptimeMs(qint64(1) << 31);
        main.Timer_Timer();
        QCOMPARE(main.windowTitle(),
                 QStringLiteral("Quorvane NVX (596 hours 31 minutes since Windows startup)"));

        // Two ticks have run; the text set now goes at the sixth.
        main.setStatusMessage(QStringLiteral("hello"));
        for (int tick = 3; tick <= 5; ++tick) {
            main.Timer_Timer();
            QCOMPARE(main.statusPanel(QStringLiteral("Msg"))->text(), QStringLiteral("hello"));
        }
        main.Timer_Timer();
        QCOMPARE(main.statusPanel(QStringLiteral("Msg"))->text(), QString());
        // A text set just before the counter wraps lasts one tick.
        for (int tick = 1; tick <= 5; ++tick)
            main.Timer_Timer();
        main.setStatusMessage(QStringLiteral("brief"));
        main.Timer_Timer();
        QCOMPARE(main.statusPanel(QStringLiteral("Msg"))->text(), QString());
    }

    // A long message gives way, and the window's rounded corner cuts no
    // part of the date: the time and the date show whole.
    void statusBarShowsTheWholeDateBesideALongMessage()
    {
        ScopedMockClock clock(QDateTime(QDate(2027, 12, 31), QTime(22, 59, 30)));
        Main& main = loadMain(true);
        main.timer().stop();
        main.Timer_Timer();
        main.setStatusMessage(
            QStringLiteral("Shift + enter to bring to front of screen, [F1] for help, and more"));
        for (const char* key : {"Time", "Date"}) {
            QLabel* panel = main.statusPanel(QString::fromLatin1(key));
            QTRY_VERIFY(panel->isVisible());
            QTRY_VERIFY2(panel->width() >= panel->fontMetrics().horizontalAdvance(panel->text()),
                         qPrintable(panel->text()));
            QVERIFY2(panel->height() >= panel->fontMetrics().height(), qPrintable(panel->text()));
            QVERIFY2(zarno::checks::wholeShown(panel, &main), qPrintable(panel->text()));
            const QRect text(panel->mapTo(&main, QPoint(0, 0)), panel->size());
            QTRY_VERIFY2(QRegion(text).subtracted(main.mask()).isEmpty(),
                         qPrintable(panel->text()));
        }
    }

    void frameSnapsBackToItsLayoutSize()
    {
        Main& main = loadMain(true);
        QTRY_COMPARE(layoutPixels(), pixels(6810, 3495));
        main.showMaximized();
        QTRY_VERIFY(!(main.windowState() & Qt::WindowMaximized));
        QTRY_COMPARE(layoutPixels(), pixels(6810, 3495));
        main.resize(800, 700);
        QTRY_COMPARE(layoutPixels(), pixels(6810, 3495));

        core::app().gWindow2 = true;
        main.MDIForm_Resize();
        QTRY_COMPARE(layoutPixels(), pixels(11700, 3495));
    }

    // Every button shows in the toolbar itself, none behind the overflow
    // arrow, with its image and its caption under it.
    void toolbarShowsEightButtonsWithImages_data()
    {
        QTest::addColumn<bool>("window2");
        QTest::newRow("6810 twips") << false;
        QTest::newRow("11700 twips") << true;
    }
    void toolbarShowsEightButtonsWithImages()
    {
        QFETCH(bool, window2);
        Main& main = loadMain(true);
        core::app().gWindow2 = window2;
        main.MDIForm_Resize();
        QTRY_COMPARE(layoutPixels(), pixels(window2 ? 11700 : 6810, 3495));
        Toolbar* toolbar = main.toolbar();
        QCOMPARE(toolbar->buttonCount(), 8);
        for (int i = 1; i <= 8; ++i) {
            QToolButton* button = toolbar->button(i);
            QTRY_VERIFY2(button->isVisible(), qPrintable(button->objectName()));
            QVERIFY(toolbar->rect().contains(button->geometry()));
            QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(button->objectName()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(button->width() >=
                    button->fontMetrics().horizontalAdvance(button->text().remove(u'&')));
        }
    }

    void panelKeepsTheFrameWideAndTall()
    {
        Main& main = loadMain(true);
        QTRY_COMPARE(layoutPixels(), pixels(6810, 3495));
        main.wordPanel()->show();
        main.MDIForm_Resize();
        QTRY_COMPARE(layoutPixels(), pixels(11700, 6500));
        main.resize(780, 300);
        QTRY_COMPARE(layoutPixels(), pixels(11700, 6500));
        main.resize(500, 9000 / 15);
        QTRY_COMPARE(layoutPixels(), pixels(11700, 9000));
    }

    void statusBarClicksSwitchTheLayoutUnlessAPanelIsShown()
    {
        Main& main = loadMain(true);
        main.StatusBar_MouseDown(Qt::RightButton);
        QVERIFY(core::app().gWindow2);
        main.StatusBar_MouseDown(Qt::LeftButton);
        QVERIFY(core::app().gStretch);
        main.StatusBar_MouseMove();
        QCOMPARE(main.statusPanel(QStringLiteral("Msg"))->text(),
                 QStringLiteral("Left click = stretch, Right click = 2nd window"));

        main.setStatusMessage(QString());
        main.wordPanel()->show();
        main.StatusBar_MouseDown(Qt::RightButton);
        QCOMPARE(m_seam->beeps(), 1);
        QVERIFY(core::app().gWindow2);
        main.StatusBar_MouseMove();
        QCOMPARE(main.statusPanel(QStringLiteral("Msg"))->text(), QString());
    }

    void closingUnloadsEveryOtherWindow()
    {
        Main& main = loadMain(true);
        QPointer<QWidget> child = new QWidget;
        child->setObjectName(QStringLiteral("Tasks"));
        WindowRegistry::instance().add(child);
        main.close();
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Tasks")));
        QTRY_VERIFY(child.isNull());
    }
};

QTEST_MAIN(TestMain)
#include "tst_Main.moc"

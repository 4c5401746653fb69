// The document panel as a new user meets it in the real main window: open
// "Word &Pad", keep a formatted document, move it into a group, open and
// save a file, print, and log out for the next user.
#include "../platform/RichTextDump.h"
#include "DocumentsTestDb.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "documents/GroupedList.h"
#include "documents/RichEdit.h"
#include "documents/WordPanel.h"
#include "planner/PlannerModule.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/HotKey.h"
#include "platform/Toolbar.h"
#include "shell/Main.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "tasks/TasksSchema.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zarno;
using namespace zarno::documents;

class TestWordScenario : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<dialogs::FileSeam> m_files;
    std::unique_ptr<shell::Main> m_main;

    WordPanel* panel() const { return WordPanel::instance(); }
    FlexGrid& grid() const { return *panel()->Grid(); }
    RichEdit& editor() const { return *panel()->RTF(); }
    void logOn(int index)
    {
        auto* logon = qobject_cast<shell::User*>(core::findChildWindow(QStringLiteral("User")));
        QVERIFY(logon);
        logon->SubLoadUserList();
        logon->selectIndex(index);
        shell::SubStartUser();
    }
    // The program on the current data folder, Ann logged on (Bob is the
    // other user) and the document panel open.
    void startWithWordPanel()
    {
        // One seam at a time: the one that goes takes the hook with it.
        m_seam.reset();
        m_files.reset();
        m_seam = std::make_unique<dialogs::Seam>();
        m_files = std::make_unique<dialogs::FileSeam>();
        m_main = std::make_unique<shell::Main>(std::make_unique<FakeHotKey>(true));
        QVERIFY(m_main->MDIForm_Load());
        core::UserStore(core::database()).add(QStringLiteral("Ann"));
        core::UserStore(core::database()).add(QStringLiteral("Bob"));
        logOn(0);
        QVERIFY(core::runMenuCommand(QStringLiteral("Word")));
        QTRY_VERIFY(m_main->wordPanel()->isVisible());
    }
    void menu(int button, const char* key)
    {
        panel()->RTFToolbar_ButtonDropDown(button);
        QAction* entry = panel()->RTFToolbar()->menuEntry(button, QString::fromLatin1(key));
        QVERIFY2(entry && entry->isEnabled(), key);
        entry->trigger();
    }
    void click(int button)
    {
        QToolButton* b = panel()->RTFToolbar()->button(button);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < grid().rows(); ++r) {
            if (grid().textMatrix(r, GroupedList::NameCol).trimmed() == name)
                return r;
        }
        return -1;
    }
    void clickRow(const QString& name)
    {
        const int row = rowOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        const QRect cell = grid().visualRect(grid().model()->index(row, GroupedList::NameCol));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    bool asked(const QString& prompt) const
    {
        for (const dialogs::Shown& box : m_seam->shown()) {
            if (box.prompt == prompt)
                return true;
        }
        return false;
    }
    QString documentOf(const QString& name)
    {
        return core::database()
            .scalar(QStringLiteral("SELECT Document FROM Documents WHERE Subject = :s"),
                    {{QStringLiteral(":s"), name}})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ZARNO_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        tasks::registerSchema();
        planner::registerSchema();
        planner::registerWindows();
        documents::registerModule();
    }

    void newUserKeepsFormattedDocumentsInGroups()
    {
        startWithWordPanel();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(panel());
        QVERIFY(!panel()->RTFToolbar()->isButtonEnabled(3));
        QVERIFY(editor().isVisible());
        QVERIFY(m_main->wordPanel()->y() > m_main->mdiArea()->y());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 panel()->CmbFonts(), panel()->CmbFontSize(), panel()->ChkFont(0),
                 panel()->ChkFont(4), panel()->OptAllign(7), panel()->OptView(1)})
            QVERIFY2(control->isVisible() && control->width() > 8, qPrintable(control->objectName()));

        // A new document: its name in the rename box, then the text.
        menu(2, "New NVX");
        QTRY_VERIFY(panel()->TxtDocSubj()->isVisible());
        QCOMPARE(panel()->TxtDocSubj()->text(), QStringLiteral("<Untitled>"));
        QTest::keyClicks(panel()->TxtDocSubj(), QStringLiteral("Plans"));
        editor().setFocus();
        QTest::keyClicks(&editor(), QStringLiteral("Big plans"));
        QVERIFY(panel()->DocChanged());
        panel()->SubShowSubjEdit();
        panel()->TxtDocSubj()->setText(QStringLiteral("Plans"));
        QTest::keyClick(panel()->TxtDocSubj(), Qt::Key_Return);
        QTRY_COMPARE(rowOf(QStringLiteral("Plans")), 0);
        QVERIFY(!documentOf(QStringLiteral("Plans")).isEmpty());

        // Bold and red through the strip, then another row asks.
        editor().selectAll();
        QTest::mouseClick(panel()->ChkFont(0), Qt::LeftButton);
        QTest::mouseClick(panel()->OptAllign(4), Qt::LeftButton);
        QTest::keyClick(&editor(), Qt::Key_End);
        menu(2, "New NVX");
        QCOMPARE(m_seam->shown().last().prompt,
                 QStringLiteral("Save the changes made to your document?"));
        QTRY_VERIFY(panel()->TxtDocSubj()->isVisible());
        QTest::keyClick(panel()->TxtDocSubj(), Qt::Key_Escape);
        clickRow(QStringLiteral("Plans"));
        QVERIFY(dumpDocument(*editor().document()).endsWith(QStringLiteral(" b #ff0000}")));
        QCOMPARE(editor().toPlainText(), QStringLiteral("Big plans"));

        // Into a group by the drop, then the group goes: ungrouped again.
        menu(2, "New Group");
        panel()->TxtDocSubj()->setText(QStringLiteral("Work"));
        QTest::keyClick(panel()->TxtDocSubj(), Qt::Key_Return);
        clickRow(QStringLiteral("Plans"));
        QCOMPARE(panel()->DocDragID(), panel()->CurrentMemoID());
        panel()->dragTimer().setDragging(true);
        panel()->Grid_DragDrop(rowOf(QStringLiteral("Work")));
        QCOMPARE(rowOf(QStringLiteral("Plans")), -1); // inside the collapsed group
        clickRow(QStringLiteral("Work"));
        panel()->Grid_DblClick();
        QVERIFY(grid().textMatrix(rowOf(QStringLiteral("Plans")), GroupedList::NameCol)
                    .startsWith(GroupedList::kIndent));
        clickRow(QStringLiteral("Work"));
        m_seam->answer(dialogs::vbYes);
        click(4);
        QTRY_COMPARE(rowOf(QStringLiteral("Work")), -1);
        QVERIFY(!grid().textMatrix(rowOf(QStringLiteral("Plans")), GroupedList::NameCol)
                     .startsWith(GroupedList::kIndent));

        // A hand-made file opens formatted and is saved as text.
        const QString rtfPath = m_home.filePath(QStringLiteral("memo.rtf"));
        QFile file(rtfPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28\\qc \\i Centred note\\par}");
        file.close();
        m_files->answerFile(rtfPath, QStringLiteral("Rich text (*.rtf)"));
        menu(1, "OpenExternal");
        QVERIFY(!grid().isVisible());
        QVERIFY(dumpDocument(*editor().document()).startsWith(QStringLiteral("C|Centred note{Arial 14 i}")));
        m_files->answerFile(m_home.filePath(QStringLiteral("memo")), QStringLiteral("Text file (*.txt)"));
        click(3);
        QFile text(m_home.filePath(QStringLiteral("memo.txt")));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), QByteArray("Centred note\n"));

        // Printing to a file.
        const QString pdf = m_home.filePath(QStringLiteral("memo.pdf"));
        m_files->answerPrint(dialogs::PrintChoice{QString(), pdf});
        click(6);
        QVERIFY(QFile::exists(pdf));

        const QImage shot = m_main->grab().toImage();
        shot.save(m_home.filePath(QStringLiteral("word.png")));
        if (qEnvironmentVariableIsSet("ZARNO_SCREENSHOT"))
            shot.save(qEnvironmentVariable("ZARNO_SCREENSHOT"));

        // The next user finds nothing of Ann's.
        menu(1, "OpenNVX");
        QVERIFY(grid().rows() > 1);
        QVERIFY(grid().isVisible() && panel()->CloseFileViewToolbar()->isVisible());
        QVERIFY(grid().geometry().right() < editor().geometry().left());
        if (qEnvironmentVariableIsSet("ZARNO_SCREENSHOT_LIST"))
            m_main->grab().save(qEnvironmentVariable("ZARNO_SCREENSHOT_LIST"));
        m_main->Toolbar_ButtonClick(1);
        QCOMPARE(grid().rows(), 0);
        QVERIFY(editor().toPlainText().isEmpty());
        m_main.reset();
    }

    void renameEndsInTheEditorAndTheListHints()
    {
        QTemporaryDir home;
        qputenv("ZARNO_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        core::app() = core::ProgramVariables{};
        startWithWordPanel();
        if (QTest::currentTestFailed())
            return;
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        // Enter in the rename box hands the editor the focus and offers Save,
        // for a document and for a group alike.
        for (const char* entry : {"New NVX", "New Group"}) {
            menu(2, entry);
            QTRY_VERIFY(panel()->TxtDocSubj()->isVisible());
            panel()->TxtDocSubj()->setFocus();
            panel()->TxtDocSubj()->setText(QString::fromLatin1(entry).mid(4));
            QTest::keyClick(panel()->TxtDocSubj(), Qt::Key_Return);
            QVERIFY(!panel()->TxtDocSubj()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), &editor());
            QVERIFY2(panel()->RTFToolbar()->isButtonEnabled(3), entry);
        }
        menu(1, "OpenNVX");
        QTRY_VERIFY(grid().isVisible());
        const QPoint over = grid().visualRect(grid().model()->index(0, 1)).center();
        QMouseEvent move(QEvent::MouseMove, over, grid().viewport()->mapToGlobal(over),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid().viewport(), &move);
        QCOMPARE(m_main->statusPanel(QStringLiteral("Msg"))->text(),
                 QStringLiteral("Drag documents to different group by holding down the left "
                                "mouse key"));
        m_main->Toolbar_ButtonClick(1);
        m_main.reset();
        core::setDatabase(nullptr);
    }

    // A Yes whose save does not happen keeps the document and stops the step
    // that asked; a No then lets the step go on.
    void leavingStopsWhileTheWantedSaveIsNotDone_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("external");
        for (const char* step : {"logout", "close", "end", "compact"}) {
            QTest::addRow("%s, file dialog cancelled", step) << QString::fromLatin1(step) << true;
            QTest::addRow("%s, database save fails", step) << QString::fromLatin1(step) << false;
        }
    }
    void leavingStopsWhileTheWantedSaveIsNotDone()
    {
        QFETCH(QString, step);
        QFETCH(bool, external);
        QTemporaryDir home;
        qputenv("ZARNO_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        core::app() = core::ProgramVariables{};
        core::clearProgramEnding();
        startWithWordPanel();
        if (QTest::currentTestFailed())
            return;
        const qint64 ann = core::app().gCurrentUserID;

        if (external) {
            menu(2, "New external");
        } else {
            core::database().exec(
                QStringLiteral("INSERT INTO Documents (UserLink, Subject, DocumentGroup, Document) "
                               "VALUES (:u, 'Notes', 0, 'kept')"),
                {{QStringLiteral(":u"), ann}});
            menu(1, "OpenNVX");
            clickRow(QStringLiteral("Notes"));
            QCOMPARE(editor().toPlainText(), QStringLiteral("kept"));
            core::database().execScript(
                QStringLiteral("CREATE TRIGGER no_save BEFORE UPDATE OF Document ON Documents "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        }
        editor().setFocus();
        QTest::keyClicks(&editor(), QStringLiteral(" draft"));
        const QString typed = editor().toPlainText();
        QVERIFY(panel()->DocChanged());

        const auto leave = [&] {
            if (step == QLatin1String("logout"))
                QTest::mouseClick(m_main->toolbar()->button(1), Qt::LeftButton);
            else if (step == QLatin1String("close"))
                m_main->toolbar()->menuEntry(1, QStringLiteral("Close"))->trigger();
            else if (step == QLatin1String("compact"))
                m_main->toolbar()->menuEntry(1, QStringLiteral("Compact"))->trigger();
            else
                m_main->close();
        };
        const bool compact = step == QLatin1String("compact");
        if (compact)
            m_seam->answer(dialogs::vbYes); // the program is to close for it
        m_seam->answer(dialogs::vbYes);
        if (external)
            m_files->answerCancel();
        leave();
        QVERIFY(asked(QStringLiteral("Save the changes made to your document?")));
        if (external)
            QCOMPARE(m_files->shown().size(), 1);
        else
            QVERIFY(m_seam->lastPrompt().startsWith(QStringLiteral("Error saving document!")));
        // Nothing went: the user, the panel and the changed document stay.
        QVERIFY(!core::programEnding());
        QVERIFY(m_main->isVisible());
        QCOMPARE(core::app().gCurrentUserID, ann);
        QVERIFY(m_main->wordPanel()->isVisible());
        QCOMPARE(editor().toPlainText(), typed);
        QVERIFY(panel()->DocChanged());
        QVERIFY(!core::findChildWindow(QStringLiteral("User")) ||
                !core::findChildWindow(QStringLiteral("User"))->isVisible());

        QVERIFY(core::hasDatabase());

        // Answered No, the step goes on.
        m_seam->clear();
        if (compact)
            m_seam->answer(dialogs::vbYes);
        m_seam->answer(dialogs::vbNo);
        leave();
        QVERIFY(asked(QStringLiteral("Save the changes made to your document?")));
        if (compact) {
            // Only then is the compaction started (none stands beside the test).
            QVERIFY(m_seam->lastPrompt().startsWith(
                QStringLiteral("Could not complete the requested operation!")));
        } else if (step == QLatin1String("logout")) {
            QCOMPARE(core::app().gCurrentUserID, 0);
            QVERIFY(editor().toPlainText().isEmpty());
        } else {
            QVERIFY(core::programEnding());
        }
        m_main.reset();
        core::setDatabase(nullptr);
        core::clearProgramEnding();
    }
};

QTEST_MAIN(TestWordScenario)
#include "tst_WordScenario.moc"

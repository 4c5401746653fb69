// The document panel on small databases and files: loading, saving, the
// save question and its mended paths, the list's document side, the
// formatting strip and the toolbar's rules, driven through its handlers.
#include "../platform/RichTextDump.h"
#include "DocumentsTestDb.h"

#include "core/ProgramVariables.h"
#include "documents/GroupedList.h"
#include "documents/RichEdit.h"
#include "documents/WordPanel.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/RtfReader.h"
#include "platform/Toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using namespace zarno;
using namespace zarno::documents;
using zarno::documents::testing::DocumentsTestDb;

namespace {

constexpr qint64 kAnn = 1;
constexpr qint64 kBob = 2;

enum Button { Open = 1, New = 2, Save = 3, Delete = 4, Mail = 5, Print = 6 };

QByteArray rtfOf(const QString& text, bool bold = false)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + QByteArray(bold ? "\\b " : "")
        + text.toUtf8() + "}";
}

QString plainOf(const QString& rich)
{
    QTextDocument doc;
    rtf::read(rich.toUtf8(), doc);
    return doc.toPlainText();
}

} // namespace

class TestDocumentPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DocumentsTestDb> m_db;
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<dialogs::FileSeam> m_files;
    std::unique_ptr<HoldToDrag> m_timer;
    std::unique_ptr<WordPanel> m_panel;
    std::unique_ptr<QTemporaryDir> m_dir;

    FlexGrid& grid() const { return *m_panel->Grid(); }
    RichEdit& editor() const { return *m_panel->RTF(); }
    Toolbar& toolbar() const { return *m_panel->RTFToolbar(); }

    qint64 addGroup(qint64 user, const QString& name, bool expanded = true)
    {
        m_db->db().exec(QStringLiteral("INSERT INTO \"Document groups\" (UserLink, DocGroupName, "
                                       "Expanded) VALUES (:u, :n, :e)"),
                        {{QStringLiteral(":u"), user},
                         {QStringLiteral(":n"), name},
                         {QStringLiteral(":e"), expanded ? 1 : 0}});
        return m_db->db().lastInsertId();
    }
    qint64 addDoc(qint64 user, const QString& name, const QByteArray& rich, qint64 group = 0)
    {
        m_db->db().exec(QStringLiteral("INSERT INTO Documents (UserLink, Subject, DocumentGroup, "
                                       "Document) VALUES (:u, :n, :g, :d)"),
                        {{QStringLiteral(":u"), user},
                         {QStringLiteral(":n"), name},
                         {QStringLiteral(":g"), group},
                         {QStringLiteral(":d"), QString::fromUtf8(rich)}});
        return m_db->db().lastInsertId();
    }
    QString field(qint64 memo, const char* column)
    {
        return m_db->db()
            .scalar(QStringLiteral("SELECT \"%1\" FROM Documents WHERE MemoID = :m")
                        .arg(QLatin1String(column)),
                    {{QStringLiteral(":m"), memo}})
            .toString();
    }
    int rowOf(const QString& name) const
    {
        for (int r = 0; r < grid().rows(); ++r) {
            if (grid().textMatrix(r, GroupedList::NameCol).trimmed() == name)
                return r;
        }
        return -1;
    }
    void select(const QString& name)
    {
        const int row = rowOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        grid().setRow(row);
    }
    void type(const QString& text) { QTest::keyClicks(&editor(), text); }
    void menu(int button, const char* key)
    {
        m_panel->RTFToolbar_ButtonMenuClick(button,
                                            toolbar().menuEntry(button, QString::fromLatin1(key)));
    }
    QStringList prompts(const QString& title = {}) const
    {
        QStringList shown;
        for (const dialogs::Shown& box : m_seam->shown()) {
            if (title.isEmpty() || box.title == title)
                shown << box.prompt;
        }
        return shown;
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // The editor's own right-click menu, as the user opens it over the text.
    QMenu* contextMenu()
    {
        const QPoint at = editor().cursorRect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor().viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor().viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Clicks the entry of that menu; false when it is missing or disabled.
    bool clickMenuEntry(const char* name)
    {
        QMenu* popup = contextMenu();
        if (!popup)
            return false;
        QAction* entry = popup->findChild<QAction*>(QString::fromLatin1(name));
        const bool usable = entry && entry->isEnabled();
        if (usable)
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(entry).center());
        else
            popup->close();
        return usable;
    }
    void dropText(const QString& text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint at = editor().cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor().viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor().viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor().viewport(), &drop);
    }
    // The middle button pastes the selection clipboard where it is pressed.
    // Without one on the platform, the editor is handed what the press
    // would have taken from it.
    void middleButtonPaste(const QString& text)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QPoint at = editor().cursorRect().center();
        if (clipboard->supportsSelection()) {
            clipboard->setText(text, QClipboard::Selection);
            QTest::mouseClick(editor().viewport(), Qt::MiddleButton, {}, at);
            return;
        }
        QMimeData selection;
        selection.setText(text);
        if (!editor().isReadOnly())
            editor().insertFromMimeData(&selection);
    }
    void failDocumentSaves()
    {
        m_db->db().execScript(QStringLiteral(
            "CREATE TRIGGER no_save BEFORE UPDATE OF Document ON Documents "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<DocumentsTestDb>();
        m_seam = std::make_unique<dialogs::Seam>();
        m_files = std::make_unique<dialogs::FileSeam>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_timer = std::make_unique<HoldToDrag>();
        m_panel = std::make_unique<WordPanel>(nullptr, *m_timer);
        m_panel->setDragStarter([] {});
        m_panel->resize(900, 500);
        core::app().gCurrentUserID = kAnn;
    }
    void cleanup()
    {
        m_panel.reset();
        m_timer.reset();
        m_files.reset();
        m_seam.reset();
        m_db.reset();
        m_dir.reset();
        core::app().clearUser();
    }

    void newDocumentStoresNameAndTextOnEnter()
    {
        addDoc(kBob, QStringLiteral("Bob's"), rtfOf(QStringLiteral("private")));
        menu(New, "New NVX");
        QVERIFY(m_panel->TxtDocSubj()->isVisible() || !m_panel->TxtDocSubj()->isHidden());
        QCOMPARE(m_panel->TxtDocSubj()->text(), QStringLiteral("<Untitled>"));
        QCOMPARE(grid().rows(), 2); // Bob's document is not Ann's
        const qint64 memo = m_panel->CurrentMemoID();
        QVERIFY(memo > 0);
        QCOMPARE(m_panel->DocSource(), -1);

        type(QStringLiteral("Dear Sir"));
        QVERIFY(m_panel->DocChanged());
        m_panel->TxtDocSubj()->setText(QStringLiteral("  Letter "));
        m_panel->TxtDocSubj_KeyPress(13);
        QCOMPARE(field(memo, "Subject"), QStringLiteral("Letter"));
        QCOMPARE(plainOf(field(memo, "Document")), QStringLiteral("Dear Sir"));
        QVERIFY(!m_panel->DocChanged());
        QVERIFY(!field(memo, "Modified date").isEmpty());
    }

    void formattingIsKeptWhenTheRowChangesAfterYes()
    {
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")));
        addDoc(kAnn, QStringLiteral("b"), rtfOf(QStringLiteral("other")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        QCOMPARE(editor().toPlainText(), QStringLiteral("hello"));

        editor().selectAll();
        m_panel->ChkFont(0)->setChecked(true);
        m_panel->ChkFont_Click(0);
        m_panel->OptAllign(4)->setChecked(true);
        QVERIFY2(!m_panel->DocChanged(), "formatting alone is no typed change");
        QTest::keyClick(&editor(), Qt::Key_End);
        QVERIFY(m_panel->DocChanged());

        m_seam->answer(dialogs::vbYes);
        select(QStringLiteral("b"));
        QCOMPARE(prompts(QStringLiteral("Save document")),
                 QStringList{"Save the changes made to your document?"});
        QCOMPARE(editor().toPlainText(), QStringLiteral("other"));

        select(QStringLiteral("a"));
        QCOMPARE(m_panel->CurrentMemoID(), a);
        QCOMPARE(dumpDocument(*editor().document()), QStringLiteral("L|hello{Arial 12 b #ff0000}"));
    }

    void failedSaveKeepsTheDocumentAndItsRow()
    {
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")));
        addDoc(kAnn, QStringLiteral("b"), rtfOf(QStringLiteral("other")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        type(QStringLiteral("!"));
        failDocumentSaves();

        m_seam->answer(dialogs::vbYes);
        select(QStringLiteral("b"));
        QCOMPARE(prompts(QStringLiteral("Error")).size(), 1);
        QVERIFY(prompts(QStringLiteral("Error")).first().startsWith("Error saving document!"));
        QCOMPARE(grid().row(), rowOf(QStringLiteral("a")));
        QCOMPARE(editor().toPlainText(), QStringLiteral("hello!"));
        QVERIFY(m_panel->DocChanged());
        QCOMPARE(plainOf(field(a, "Document")), QStringLiteral("hello"));

        // The Save button says so too and keeps the change marked.
        m_panel->RTFToolbar_ButtonClick(Save);
        QVERIFY(m_panel->DocChanged());
        // New asks, fails again and adds nothing.
        m_seam->answer(dialogs::vbYes);
        menu(New, "New NVX");
        QCOMPARE(m_db->count(QStringLiteral("Documents")), 2);
        QCOMPARE(editor().toPlainText(), QStringLiteral("hello!"));
    }

    // Whatever makes the change, the next row asks and Yes keeps it.
    void mouseEditsAreChangesToSave_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("edited");
        QTest::newRow("menu Cut") << "edit-cut"
                                  << "hello ";
        QTest::newRow("menu Delete") << "edit-delete"
                                     << "hello ";
        QTest::newRow("menu Paste") << "edit-paste"
                                    << "hello worldX";
        QTest::newRow("menu Undo") << "edit-undo"
                                   << "hello world";
        QTest::newRow("menu Redo") << "edit-redo"
                                   << "hello world!";
        QTest::newRow("drop") << "drop"
                              << "hello worldX";
        QTest::newRow("middle button") << "middle"
                                       << "hello worldX";
    }
    void mouseEditsAreChangesToSave()
    {
        QFETCH(QString, source);
        QFETCH(QString, edited);
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello world")));
        addDoc(kAnn, QStringLiteral("b"), rtfOf(QStringLiteral("other")));
        m_panel->show();
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        // The load itself is nothing to undo.
        QVERIFY(!clickMenuEntry("edit-undo"));
        QCOMPARE(editor().toPlainText(), QStringLiteral("hello world"));

        QTextCursor cursor = editor().textCursor();
        cursor.movePosition(QTextCursor::End);
        if (source == QLatin1String("edit-cut") || source == QLatin1String("edit-delete"))
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        editor().setTextCursor(cursor);
        if (source == QLatin1String("edit-undo") || source == QLatin1String("edit-redo")) {
            type(QStringLiteral("!"));
            if (source == QLatin1String("edit-redo"))
                QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
            m_seam->answer(dialogs::vbNo); // the keys' change is settled
            m_panel->SubCheckMemoChange();
        }
        QVERIFY(!m_panel->DocChanged());
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));

        if (source == QLatin1String("drop"))
            dropText(QStringLiteral("X"));
        else if (source == QLatin1String("middle"))
            middleButtonPaste(QStringLiteral("X"));
        else
            QVERIFY2(clickMenuEntry(qPrintable(source)), qPrintable(source));
        QCOMPARE(editor().toPlainText(), edited);
        QVERIFY(m_panel->DocChanged());

        m_seam->clear();
        m_seam->answer(dialogs::vbYes);
        select(QStringLiteral("b"));
        QCOMPARE(prompts(QStringLiteral("Save document")),
                 QStringList{"Save the changes made to your document?"});
        QCOMPARE(plainOf(field(a, "Document")), edited);
    }

    void answerNoKeepsTheTextAndAsksNoMore()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")));
        addDoc(kAnn, QStringLiteral("b"), rtfOf(QStringLiteral("other")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        type(QStringLiteral("x"));
        m_seam->answer(dialogs::vbNo);
        QCOMPARE(m_panel->SubCheckMemoChange(), 1);
        QCOMPARE(editor().toPlainText(), QStringLiteral("hellox"));
        QVERIFY(!m_panel->DocChanged());
        select(QStringLiteral("b"));
        QCOMPARE(prompts().size(), 1);
    }

    void groupRowHoldsNoDocument()
    {
        const qint64 g = addGroup(kAnn, QStringLiteral("Work"));
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")), g);
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        QCOMPARE(toolbar().stateString().left(12), QStringLiteral("1t2t3t4t5f6t"));

        select(QStringLiteral("Work"));
        QVERIFY(editor().toPlainText().isEmpty());
        QVERIFY(editor().isReadOnly());
        QCOMPARE(m_panel->CurrentMemoID(), a);
        QCOMPARE(m_panel->DocSource(), -1);
        QCOMPARE(toolbar().stateString().left(12), QStringLiteral("1t2t3f4t5f6f"));
        type(QStringLiteral("lost"));
        QVERIFY(!m_panel->DocChanged());
        m_panel->RTFToolbar_ButtonClick(Save);
        QCOMPARE(plainOf(field(a, "Document")), QStringLiteral("hello"));

        select(QString()); // the trailing row
        QCOMPARE(toolbar().stateString().left(12), QStringLiteral("1t2t3f4f5f6f"));
    }

    void draggedIntoAGroupThenTheGroupDeleted()
    {
        const qint64 g = addGroup(kAnn, QStringLiteral("Work"), false);
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        m_panel->Grid_MouseDown(Qt::LeftButton);
        QCOMPARE(m_panel->DocDragID(), a);
        QCOMPARE(m_panel->dragTimer().interval(), HoldToDrag::kHoldMs);
        m_panel->dragTimer().setDragging(true);
        m_panel->Grid_DragDrop(rowOf(QStringLiteral("Work")));
        QCOMPARE(field(a, "DocumentGroup"), QString::number(g));

        select(QStringLiteral("Work"));
        m_seam->answer(dialogs::vbYes);
        m_panel->RTFToolbar_ButtonClick(Delete);
        QCOMPARE(prompts(QStringLiteral("Delete document group")).size(), 1);
        QCOMPARE(field(a, "DocumentGroup"), QStringLiteral("0"));
        QVERIFY(rowOf(QStringLiteral("a")) >= 0);
        QCOMPARE(rowOf(QStringLiteral("Work")), -1);
    }

    void pressWithChangesAsksAndArmsNoDrag()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("hello")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        type(QStringLiteral("x"));
        m_seam->answer(dialogs::vbNo);
        m_panel->Grid_MouseDown(Qt::LeftButton);
        QCOMPARE(prompts().size(), 1);
        QVERIFY(!m_panel->dragTimer().enabled() || m_panel->dragTimer().interval() == 0);
    }

    void deletingADocumentAsksByItsRow()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("one")));
        const qint64 b = addDoc(kAnn, QStringLiteral("b"), rtfOf(QStringLiteral("two")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("b"));
        m_seam->answer(dialogs::vbNo);
        m_panel->RTFToolbar_ButtonClick(Delete);
        QCOMPARE(m_db->count(QStringLiteral("Documents")), 2);
        m_seam->answer(dialogs::vbYes);
        m_panel->RTFToolbar_ButtonClick(Delete);
        QCOMPARE(prompts(QStringLiteral("Delete document")), (QStringList{"Delete b", "Delete b"}));
        QCOMPARE(m_db->count(QStringLiteral("Documents"), QStringLiteral("MemoID = %1").arg(b)), 0);
        QCOMPARE(m_db->count(QStringLiteral("Documents")), 1);
    }

    void newGroupAsksFirstAndFailureIsReported()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("one")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        type(QStringLiteral("x"));
        m_seam->answer(dialogs::vbNo);
        menu(New, "New Group");
        QCOMPARE(prompts(QStringLiteral("Save document")).size(), 1);
        QVERIFY(rowOf(QStringLiteral("<Untitled group>")) >= 0);
        QCOMPARE(m_panel->TxtDocSubj()->text(), QStringLiteral("<Untitled group>"));

        m_db->db().execScript(QStringLiteral(
            "CREATE TRIGGER no_group BEFORE INSERT ON \"Document groups\" "
            "BEGIN SELECT RAISE(ABORT, 'no room'); END;"));
        menu(New, "New Group");
        QVERIFY(prompts(QStringLiteral("Error")).last().startsWith(
            "Error creating new document group"));
    }

    void externalRichTextOpensFormattedAndSavesAsText()
    {
        const QString rtfPath = writeFile(QStringLiteral("hand.made.rtf"),
                                          rtfOf(QStringLiteral("bold words"), true));
        m_files->answerFile(rtfPath, QStringLiteral("Rich text (*.rtf)"));
        menu(Open, "OpenExternal");
        QCOMPARE(m_files->shown().first().filters.size(), 5);
        QCOMPARE(dumpDocument(*editor().document()), QStringLiteral("L|bold words{Arial 12 b}"));
        QCOMPARE(m_panel->DocSource(), 0);
        QCOMPARE(m_panel->ExternalFilePath(), rtfPath);

        m_files->answerFile(m_dir->filePath(QStringLiteral("notes.rtf")),
                            QStringLiteral("Text file (*.txt)"));
        m_panel->RTFToolbar_ButtonClick(Save);
        QCOMPARE(readFile(m_dir->filePath(QStringLiteral("notes.txt"))), QByteArray("bold words"));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("notes.rtf"))));
        QCOMPARE(m_panel->ExternalFilePath(), m_dir->filePath(QStringLiteral("notes.txt")));
        QCOMPARE(m_db->count(QStringLiteral("Documents")), 0);
    }

    void plainTextFilesOpenInTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\u00e9");
        QTest::newRow("cp1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("caf\u00e9 \u20ac");
        QTest::newRow("rich text header only later")
            << QByteArray(" {\\rtf1 x}") << QStringLiteral(" {\\rtf1 x}");
    }
    void plainTextFilesOpenInTheirEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        m_files->answerFile(writeFile(QStringLiteral("t.txt"), bytes));
        menu(Open, "OpenExternal");
        QCOMPARE(editor().toPlainText(), shown);
    }

    void unreadableFileLeavesTheEditorAlone()
    {
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("kept")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        const QString deep =
            writeFile(QStringLiteral("deep.rtf"), "{\\rtf1 " + QByteArray(100000, '{'));
        m_files->answerFile(deep);
        menu(Open, "OpenExternal");
        QVERIFY(prompts(QStringLiteral("Error")).last().startsWith(
            "Error, not able to read file format!"));
        QCOMPARE(editor().toPlainText(), QStringLiteral("kept"));
        QCOMPARE(m_panel->DocSource(), -1);
        QVERIFY(m_panel->ExternalFilePath().isEmpty());
        QCOMPARE(m_panel->loadedMemoID(), a);

        m_files->answerFile(m_dir->filePath(QStringLiteral("missing.txt")));
        menu(Open, "OpenExternal");
        QCOMPARE(prompts(QStringLiteral("Error")).size(), 2);
        QCOMPARE(editor().toPlainText(), QStringLiteral("kept"));
    }

    void cancelledOpenDialogChangesNothing()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("kept")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        menu(Open, "OpenExternal"); // no answer queued: cancelled
        QCOMPARE(editor().toPlainText(), QStringLiteral("kept"));
        QCOMPARE(m_panel->DocSource(), -1);
    }

    void cancelledSaveOfTheQuestionStopsTheOpen()
    {
        menu(New, "New external");
        type(QStringLiteral("draft"));
        m_seam->answer(dialogs::vbYes);
        m_files->answerCancel();
        menu(Open, "OpenExternal");
        QCOMPARE(m_files->shown().size(), 1); // only the save dialog
        QCOMPARE(m_files->shown().first().kind, dialogs::FileDialogShown::Save);
        QCOMPARE(editor().toPlainText(), QStringLiteral("draft"));
        QVERIFY(m_panel->DocChanged());
    }

    void computedNameThatExistsIsAskedAbout()
    {
        const QString existing = writeFile(QStringLiteral("notes.txt"), "old");
        menu(New, "New external");
        type(QStringLiteral("new"));
        m_files->answerFile(m_dir->filePath(QStringLiteral("notes.doc")),
                            QStringLiteral("Text file (*.txt)"));
        m_seam->answer(dialogs::vbNo);
        m_panel->RTFToolbar_ButtonClick(Save);
        QCOMPARE(prompts(QStringLiteral("Save document")),
                 QStringList{"notes.txt already exists. Replace it?"});
        QCOMPARE(m_seam->shown().last().style,
                 dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2);
        QCOMPARE(readFile(existing), QByteArray("old"));

        m_files->answerFile(m_dir->filePath(QStringLiteral("notes.doc")),
                            QStringLiteral("Text file (*.txt)"));
        m_seam->answer(dialogs::vbYes);
        m_panel->RTFToolbar_ButtonClick(Save);
        QCOMPARE(readFile(existing), QByteArray("new"));
    }

    void externalDeleteMovesTheFileToTheTrash()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const QString path = writeFile(QStringLiteral("gone.txt"), "bye");
        m_files->answerFile(path);
        menu(Open, "OpenExternal");
        m_seam->answer(dialogs::vbNo);
        m_panel->RTFToolbar_ButtonClick(Delete);
        QCOMPARE(prompts(QStringLiteral("Delete document")), QStringList{"Move gone.txt to the trash?"});
        QVERIFY(QFile::exists(path));
        m_seam->answer(dialogs::vbYes);
        m_panel->RTFToolbar_ButtonClick(Delete);
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("Trash/files/gone.txt"))));
        QCOMPARE(editor().toPlainText(), QStringLiteral("bye"));
        qunsetenv("XDG_DATA_HOME");
    }

    void logoutAsksThenEmptiesEditorAndList()
    {
        const qint64 a = addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("one")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        type(QStringLiteral("z"));
        m_seam->answer(dialogs::vbYes);
        m_panel->clearForLogout();
        QCOMPARE(plainOf(field(a, "Document")), QStringLiteral("onez"));
        QCOMPARE(grid().rows(), 0);
        QVERIFY(editor().toPlainText().isEmpty());
        QCOMPARE(m_panel->CurrentMemoID(), 0);
        QVERIFY(!m_panel->DocChanged());
    }

    void programEndAsksAndStopsWhenTheSaveFails()
    {
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("one")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        QVERIFY(m_panel->programEnding());
        QVERIFY(prompts().isEmpty());
        type(QStringLiteral("z"));
        failDocumentSaves();
        m_seam->answer(dialogs::vbYes);
        QVERIFY(!m_panel->programEnding());
        QVERIFY(m_panel->DocChanged());
        m_seam->answer(dialogs::vbNo);
        QVERIFY(m_panel->programEnding());
        QVERIFY(!m_panel->DocChanged());
    }

    void mailStaysDisabledWithoutTheComposer()
    {
        menu(New, "New external");
        type(QStringLiteral("text"));
        QVERIFY(toolbar().isButtonEnabled(Save));
        QVERIFY(toolbar().isButtonEnabled(Print));
        QVERIFY(!toolbar().isButtonEnabled(Mail));
        QVERIFY(!m_panel->OptView(1)->isEnabled());
    }

    void editGroupNameOnlyForAGroupRow()
    {
        addGroup(kAnn, QStringLiteral("Work"));
        addDoc(kAnn, QStringLiteral("a"), rtfOf(QStringLiteral("one")));
        m_panel->SubLoadDocList();
        select(QStringLiteral("a"));
        m_panel->RTFToolbar_ButtonDropDown(New);
        QVERIFY(!toolbar().isMenuEntryEnabled(New, 5));
        select(QStringLiteral("Work"));
        m_panel->RTFToolbar_ButtonDropDown(New);
        QVERIFY(toolbar().isMenuEntryEnabled(New, 5));
    }

    void openButtonShowsAndHidesTheList()
    {
        m_panel->show();
        m_panel->RTFToolbar_ButtonClick(Open);
        QVERIFY(grid().isVisible());
        QVERIFY(m_panel->CloseFileViewToolbar()->isVisible());
        m_panel->RTFToolbar_ButtonClick(Open);
        QVERIFY(!grid().isVisible());
    }

    void selectionShowsInTheControls()
    {
        menu(New, "New external");
        QTextCursor cursor(editor().document());
        QTextCharFormat arial;
        arial.setFontFamilies({QStringLiteral("Arial")});
        arial.setFontPointSize(10);
        arial.setFontItalic(true);
        cursor.insertText(QStringLiteral("abc"), arial);
        QTextCharFormat serif = arial;
        serif.setFontFamilies({QStringLiteral("Serif")});
        serif.setForeground(QColor(0x12, 0x34, 0x56));
        cursor.insertText(QStringLiteral("def"), serif);

        QTextCursor select(editor().document());
        select.setPosition(1);
        select.setPosition(5, QTextCursor::KeepAnchor);
        m_panel->OptAllign(5)->setChecked(true); // blue before the move
        editor().setTextCursor(select);
        QVERIFY(m_panel->CmbFonts()->currentText().isEmpty());
        QCOMPARE(m_panel->CmbFontSize()->currentText(), QStringLiteral(" 10"));
        QVERIFY(m_panel->ChkFont(1)->isChecked());
        QVERIFY(!m_panel->ChkFont(0)->isChecked());
        QVERIFY(m_panel->OptAllign(5)->isChecked()); // an unknown colour leaves the group

        m_panel->SubResetTextProps();
        for (int i = 0; i < 5; ++i)
            QVERIFY(!m_panel->ChkFont(i)->isChecked());
        QVERIFY(m_panel->OptAllign(0)->isChecked());
        QVERIFY(m_panel->OptAllign(3)->isChecked());
        QVERIFY(editor().toPlainText().isEmpty());
    }

    void sizeBoxListsThirtyFiveSizesAndAppliesTypedOnes()
    {
        menu(New, "New external");
        type(QStringLiteral("abc"));
        editor().selectAll();
        m_panel->CmbFontSize_DropDown();
        m_panel->CmbFontSize_DropDown();
        QCOMPARE(m_panel->CmbFontSize()->count(), WordPanel::kFontSizeEntries);
        QCOMPARE(m_panel->CmbFontSize()->itemText(0), QStringLiteral(" 8"));
        QCOMPARE(m_panel->CmbFontSize()->itemText(1), QStringLiteral(" 8.5"));
        QCOMPARE(m_panel->CmbFontSize()->itemText(34), QStringLiteral(" 25"));
        m_panel->CmbFontSize()->setEditText(QStringLiteral("17"));
        QCOMPARE(editor().textCursor().charFormat().fontPointSize(), 17.0);
        for (const char* ignored : {"abc", "-3", "0"}) {
            m_panel->CmbFontSize()->setEditText(QString::fromLatin1(ignored));
            QCOMPARE(editor().textCursor().charFormat().fontPointSize(), 17.0);
        }
    }

    void styleBoxesApplyAllFiveAtOnce()
    {
        menu(New, "New external");
        type(QStringLiteral("abc"));
        editor().selectAll();
        m_panel->ChkFont(1)->setChecked(true);
        m_panel->ChkFont(3)->setChecked(true);
        m_panel->ChkFont(4)->setChecked(true);
        m_panel->ChkFont_Click(3);
        QCOMPARE(dumpDocument(*editor().document()).left(3), QStringLiteral("L*|"));
        const QTextCharFormat f = editor().document()->begin().begin().fragment().charFormat();
        QVERIFY(f.fontItalic() && f.fontStrikeOut() && !f.fontUnderline());
        QVERIFY(f.fontWeight() < QFont::DemiBold);
        m_panel->ChkFont(4)->setChecked(false);
        m_panel->ChkFont_Click(4);
        QVERIFY(!editor().document()->begin().textList());
    }

    void pastedTextKeepsOnlyWhatIsSaved()
    {
        menu(New, "New external");
        QMimeData html;
        html.setHtml(QStringLiteral(
            "<p style='background:#ff0'><b style='font-size:14pt;font-family:Arial'>bold</b>"
            "<span style='letter-spacing:5px;color:#0000ff'> spaced</span></p>"
            "<table><tr><td>cell</td></tr></table>"));
        editor().insertFromMimeData(&html);
        const QString pasted = dumpDocument(*editor().document());
        QVERIFY2(pasted.contains(QStringLiteral("|bold{Arial 14 b}")), qPrintable(pasted));
        QVERIFY2(pasted.contains(QStringLiteral("#0000ff}")), qPrintable(pasted));
        // What is shown is what a save and a reload give back.
        QTextDocument reloaded;
        rtf::read(editor().richText(), reloaded);
        QCOMPARE(dumpDocument(reloaded), pasted);
        for (QTextBlock b = editor().document()->begin(); b.isValid(); b = b.next()) {
            QVERIFY(!b.blockFormat().hasProperty(QTextFormat::BackgroundBrush));
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontLetterSpacing));
        }
        QVERIFY(!editor().textCursor().currentTable());
    }

    void readOnlyEditorMarksNoChange()
    {
        addGroup(kAnn, QStringLiteral("Work"));
        m_panel->SubLoadDocList();
        select(QStringLiteral("Work"));
        QTest::keyClick(&editor(), Qt::Key_Right);
        // Nor can the mouse put anything in.
        m_panel->show();
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        QVERIFY(!clickMenuEntry("edit-paste"));
        dropText(QStringLiteral("X"));
        middleButtonPaste(QStringLiteral("X"));
        QVERIFY(editor().toPlainText().isEmpty());
        QVERIFY(editor().isReadOnly());
        QVERIFY(!m_panel->DocChanged());
        menu(New, "New external");
        QVERIFY(!m_panel->DocChanged());
        QTest::keyClick(&editor(), Qt::Key_Right);
        QVERIFY(m_panel->DocChanged());
    }
};

QTEST_MAIN(TestDocumentPanel)
#include "tst_DocumentPanel.moc"

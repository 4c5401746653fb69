// The document panel's documents: loading and saving them in the database
// and in files, the save question and the document list.

#include "documents/WordPanel.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentStore.h"
#include "documents/RichEdit.h"
#include "documents/WebRules.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/Toolbar.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace zarno::documents {

namespace {

const QString kPlaceholderGroup = QStringLiteral("<Untitled group>");
constexpr int kFileAccessError = 75;

qint64 user()
{
    return core::app().gCurrentUserID;
}

DocumentStore documentStore()
{
    return DocumentStore(core::database());
}

GroupedListStore listStore()
{
    return GroupedListStore(core::database(), documentTables());
}

int questionNoDefault()
{
    return dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2;
}

} // namespace

void WordPanel::selectQuietly(const std::function<void()>& select)
{
    const QSignalBlocker blocker(m_grid);
    select();
}

void WordPanel::holdNoDocument()
{
    // A group row or the trailing row holds no document: nothing typed
    // there could be saved anywhere.
    m_loadedMemo = 0;
    SubResetTextProps();
    m_rtf->setReadOnly(m_docSource == int(DocSourceKind::Database));
    setDocumentActions();
}

void WordPanel::SubLoadDocument()
{
    const int row = m_grid->row();
    if (m_grid->rows() < 1 || row < 0)
        return;
    const qint64 key = m_docs->rowKey(row);
    if (key <= 0) {
        holdNoDocument();
        return;
    }
    if (key == m_loadedMemo && m_docSource == int(DocSourceKind::Database))
        return; // already in the editor, perhaps with changes the question kept
    std::optional<QString> text;
    try {
        text = documentStore().document(key, user());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error opening selected document!"));
        return;
    }
    if (!text) {
        core::SubShowError(5513, QStringLiteral("Data read error"),
                           QStringLiteral("Error opening selected document!"));
        return;
    }
    m_rtf->setReadOnly(false);
    const QSignalBlocker blocker(m_rtf);
    if (!m_rtf->setRichText(text->toUtf8())) {
        core::SubShowError(kFileAccessError, QStringLiteral("File access error"),
                           QStringLiteral("Error opening selected document!"));
        return;
    }
    m_currentMemoId = key;
    m_loadedMemo = key;
    m_docSource = int(DocSourceKind::Database);
    RTF_SelChange();
    setDocumentActions();
}

bool WordPanel::SubSaveMemoNVX()
{
    const qint64 memo = m_loadedMemo;
    if (memo <= 0 || m_docSource != int(DocSourceKind::Database))
        return false;
    // The name is the one its row shows; a row out of view keeps its name.
    QString subject;
    for (int row = 0; row < m_grid->rows(); ++row) {
        if (m_docs->rowKind(row) == GroupedList::RowKind::Item && m_docs->rowKey(row) == memo) {
            subject = m_grid->textMatrix(row, GroupedList::NameCol).trimmed();
            break;
        }
    }
    bool saved = false;
    try {
        saved = documentStore().save(memo, user(), subject,
                                     QString::fromUtf8(m_rtf->richText()), Clock::instance().now());
        if (!saved)
            core::SubShowError(5522, QStringLiteral("Record locating error"),
                               QStringLiteral("Error saving document!"));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error saving document!"));
    }
    if (saved)
        m_docChanged = false;
    Grid_Scroll();
    return saved;
}

void WordPanel::SubLoadDocFile()
{
    const std::optional<dialogs::FileChoice> choice = dialogs::openFileDialog(
        this, QStringLiteral("Open document"),
        {QStringLiteral("Word document Text file (*.txt)"), QStringLiteral("Rich text (*.rtf)"),
         QStringLiteral("Windows write (*.wri)"), QStringLiteral("(*.doc)"),
         QStringLiteral("All files (*.*)")});
    if (!choice)
        return;
    // The editor keeps what it had until the file has been read.
    const QSignalBlocker blocker(m_rtf);
    m_rtf->setReadOnly(false);
    const FileReadResult result = readDocumentFile(choice->path, *m_rtf->document());
    if (result != FileReadResult::Ok) {
        m_rtf->setReadOnly(m_docSource == int(DocSourceKind::Database) && m_loadedMemo <= 0);
        core::SubShowError(kFileAccessError, QStringLiteral("File access error"),
                           QStringLiteral("Error, not able to read file format!"));
        return;
    }
    m_externalFilePath = choice->path;
    m_docSource = int(DocSourceKind::External);
    m_loadedMemo = 0;
    m_docChanged = false;
    RTF_SelChange();
    setDocumentActions();
}

bool WordPanel::SubSaveMemoExternal()
{
    const std::optional<dialogs::FileChoice> choice = dialogs::saveFileDialog(
        this, QStringLiteral("Save document"), m_externalFilePath,
        {QStringLiteral("Text file (*.txt)"), QStringLiteral("Rich text (*.rtf)")});
    if (!choice)
        return false;
    const SaveFilter filter = saveFilterOf(choice->filter);
    const QString path = externalSavePath(choice->path, filter);
    // The dialog asked about the name it was given, not about the one the
    // extension rule made of it.
    if (path != choice->path && QFileInfo::exists(path)
        && dialogs::msgBox(QFileInfo(path).fileName() + QStringLiteral(" already exists. Replace it?"),
                           questionNoDefault(), QStringLiteral("Save document")) != dialogs::vbYes)
        return false;
    QString error;
    if (!writeDocumentFile(path, *m_rtf->document(), filter == SaveFilter::RichText, &error)) {
        core::SubShowError(kFileAccessError, error, QStringLiteral("Error saving document!"));
        return false;
    }
    m_externalFilePath = path;
    m_docChanged = false;
    return true;
}

void WordPanel::SubDeleteExternalMemo()
{
    if (m_externalFilePath.isEmpty())
        return;
    if (dialogs::msgBox(QStringLiteral("Move ") + QFileInfo(m_externalFilePath).fileName()
                            + QStringLiteral(" to the trash?"),
                        questionNoDefault(), QStringLiteral("Delete document")) != dialogs::vbYes)
        return;
    core::ShellDeleteFile(m_externalFilePath, 1);
}

int WordPanel::SubCheckMemoChange(bool* proceed)
{
    if (proceed)
        *proceed = true;
    if (!m_docChanged)
        return 0;
    // What is saved is the document, never the mail shown in its place.
    if (m_mailMode) {
        m_optView[0]->setChecked(true);
        OptView_Click(0);
    }
    m_drag.setDragging(false);
    m_drag.disarm();
    const int answer = dialogs::msgBox(QStringLiteral("Save the changes made to your document?"),
                                       dialogs::vbYesNo + dialogs::vbQuestion,
                                       QStringLiteral("Save document"));
    bool saved = true;
    if (answer == dialogs::vbYes) {
        switch (saveTarget(m_docSource, m_loadedMemo)) {
        case SaveTarget::DatabaseRow: saved = SubSaveMemoNVX(); break;
        case SaveTarget::ExternalFile: saved = SubSaveMemoExternal(); break;
        case SaveTarget::Nothing: break;
        }
    }
    m_drag.setDragging(false);
    m_drag.disarm();
    if (!saved) {
        // The changes stay, still unsaved, and the step that asked stops.
        if (proceed)
            *proceed = false;
        return 1;
    }
    m_docChanged = false;
    return 1;
}

void WordPanel::clearForLogout()
{
    if (m_docChanged)
        SubCheckMemoChange();
    // The mail on show is the user's too: the document comes back first and
    // goes with the rest.
    if (m_mailMode) {
        m_optView[0]->setChecked(true);
        OptView_Click(0);
    }
    showList(false);
    m_docs->clear();
    m_docSource = 0;
    m_currentMemoId = 0;
    m_externalFilePath.clear();
    m_docChanged = false;
    m_docDragId = 0;
    m_lastRow = -1;
    m_savedEditorRtf = QByteArray();
    holdNoDocument();
}

bool WordPanel::programEnding()
{
    bool proceed = true;
    if (m_docChanged)
        SubCheckMemoChange(&proceed);
    return proceed;
}

// The document list

void WordPanel::SubLoadDocList()
{
    selectQuietly([this] { m_docs->load(user(), m_currentMemoId, [this] { SubLoadDocument(); }); });
    m_lastRow = -1;
    Grid_SelChange();
}

void WordPanel::SubCollapsExpandGroup(bool forceExpand)
{
    bool reloaded = false;
    selectQuietly(
        [&] { reloaded = m_docs->collapseExpand(forceExpand, [this] { SubLoadDocList(); }); });
    if (reloaded)
        Grid_SelChange();
}

bool WordPanel::Grid_LeaveCell()
{
    if (m_docs->loading() || !m_docChanged)
        return true;
    bool proceed = true;
    SubCheckMemoChange(&proceed);
    return proceed;
}

void WordPanel::Grid_SelChange()
{
    if (m_docs->loading())
        return;
    const int row = m_grid->row();
    if (row != m_lastRow && m_lastRow >= 0 && !m_drag.dragging() && m_docChanged) {
        m_askedAtPress = true;
        QMetaObject::invokeMethod(this, [this] { m_askedAtPress = false; }, Qt::QueuedConnection);
        if (!Grid_LeaveCell()) {
            // The document that could not be saved stays, with its row.
            const int back = m_lastRow;
            selectQuietly([&] { m_grid->setRow(back); });
            m_docs->placeMarker();
            return;
        }
    }
    m_docs->placeMarker();
    if (m_drag.dragging())
        return;
    core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("3f4f5f6f"), 0, 0);
    const GroupedList::RowKind kind =
        row >= 0 ? m_docs->rowKind(row) : GroupedList::RowKind::Trailing;
    if (row >= 0 && kind == GroupedList::RowKind::Item) {
        if (m_optView[1]->isChecked()) {
            m_optView[0]->setChecked(true);
            OptView_Click(0);
        }
        SubLoadDocument();
    } else {
        m_docSource = int(DocSourceKind::Database);
        holdNoDocument();
    }
    m_lastRow = row;
    if (row >= 0 && kind != GroupedList::RowKind::Trailing)
        core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("4t"), 0, 0);
    setDocumentActions();
}

void WordPanel::Grid_Scroll()
{
    m_docs->scrolled();
}

void WordPanel::Grid_DblClick()
{
    const int row = m_grid->row();
    if (row < 0)
        return;
    switch (m_docs->rowKind(row)) {
    case GroupedList::RowKind::Item:
        m_drag.clearDragList();
        m_drag.disarm();
        SubShowSubjEdit();
        break;
    case GroupedList::RowKind::Group:
        SubCollapsExpandGroup(false);
        break;
    case GroupedList::RowKind::Trailing:
        break;
    }
}

void WordPanel::Grid_GotFocus()
{
    if (m_optView[1]->isChecked()) {
        m_optView[0]->setChecked(true);
        OptView_Click(0);
    }
}

void WordPanel::Grid_MouseDown(Qt::MouseButton button)
{
    const int row = m_grid->row();
    if (button != Qt::LeftButton || row < 0 || m_grid->rows() < 1
        || m_docs->rowKind(row) != GroupedList::RowKind::Item)
        return;
    // The question may already have come with the press's change of row.
    bool proceed = true;
    const bool asked = std::exchange(m_askedAtPress, false) || SubCheckMemoChange(&proceed) != 0;
    if (!proceed || row != m_grid->row())
        return;
    SubLoadDocument();
    if (!asked && !m_txtDocSubj->isVisible()) {
        m_docDragId = m_docs->rowKey(row);
        m_drag.arm(m_dragList);
    }
}

void WordPanel::Grid_MouseUp()
{
    m_drag.release();
}

void WordPanel::Grid_MouseMove()
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(
            QStringLiteral("Drag documents to different group by holding down the left mouse key"));
}

void WordPanel::Grid_DragOver(int row)
{
    if (row < 0)
        return;
    selectQuietly([&] { m_grid->setRow(row); });
    Grid_SelChange();
}

void WordPanel::Grid_DragDrop(int row)
{
    m_drag.setDragging(false);
    if (row >= 0)
        selectQuietly([&] { m_grid->setRow(row); });
    if (m_docDragId <= 0)
        return;
    bool found = false;
    try {
        found = documentStore().setGroup(m_docDragId, user(), DocumentGroup());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error while assigning new group to document!"));
        return;
    }
    if (!found) {
        core::SubShowError(5522, QStringLiteral("Record locating error"),
                           QStringLiteral("Error while assigning new group to document!"));
        return;
    }
    SubLoadDocList();
    selectQuietly([this] {
        core::SubSelectGridRow(*m_grid, GroupedList::KeyCol, m_docDragId, GroupedList::NameCol,
                               GroupedList::NameCol, false, true);
    });
    Grid_SelChange();
}

void WordPanel::SubAddMemoNVX()
{
    m_docSource = int(DocSourceKind::Database);
    SubResetTextProps();
    SubCollapsExpandGroup(true);
    qint64 id = 0;
    try {
        id = documentStore().add(user(), DocumentGroup(), Clock::instance().now());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error creating new document"));
        return;
    }
    showList(true);
    m_currentMemoId = id;
    SubLoadDocList();
    selectQuietly([&] {
        core::SubSelectGridRow(*m_grid, GroupedList::KeyCol, id, GroupedList::NameCol,
                               GroupedList::NameCol, true, false);
    });
    Grid_SelChange();
    m_grid->setFocus();
    SubShowSubjEdit();
}

void WordPanel::SubAddNewGroup()
{
    qint64 id = 0;
    try {
        id = listStore().addGroup(user(), kPlaceholderGroup);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error creating new document group"));
        return;
    }
    m_docSource = int(DocSourceKind::Database);
    showList(true);
    SubLoadDocList();
    selectQuietly([&] {
        core::SubSelectGridRow(*m_grid, GroupedList::GroupKeyCol, id, GroupedList::NameCol,
                               GroupedList::NameCol, true, false);
    });
    Grid_SelChange();
    SubShowSubjEdit();
}

void WordPanel::SubShowSubjEdit()
{
    m_docs->showRenameBox();
}

void WordPanel::TxtDocSubj_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    const int row = m_grid->row();
    const QString typed = m_txtDocSubj->text();
    if (row >= 0 && m_docs->rowKind(row) == GroupedList::RowKind::Item) {
        m_docs->setItemName(row, typed);
        if (m_docs->rowKey(row) == m_loadedMemo) {
            SubSaveMemoNVX();
        } else {
            try {
                listStore().renameItem(m_docs->rowKey(row), typed.trimmed());
            } catch (const db::DbError& e) {
                core::SubShowError(e.number(), e.description(),
                                   QStringLiteral("Error saving document!"));
            }
        }
    } else if (row >= 0) {
        m_docs->storeGroupName(row, typed);
    }
    m_txtDocSubj->hide();
    m_rtf->setFocus();
    core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("3t"), 0, 0);
}

void WordPanel::TxtDocSubj_LostFocus(Qt::FocusReason reason)
{
    // The window going inactive keeps the rename open for when it returns.
    if (reason == Qt::ActiveWindowFocusReason) {
        m_txtDocSubj->selectAll();
        return;
    }
    m_txtDocSubj->hide();
}

void WordPanel::SubDeleteNVXmemo()
{
    const int row = m_grid->row();
    if (row < 0 || m_grid->rows() < 1)
        return;
    if (m_docs->rowKind(row) == GroupedList::RowKind::Item)
        deleteDocument(row);
    else if (m_docs->rowKind(row) == GroupedList::RowKind::Group)
        deleteGroup(row);
}

void WordPanel::deleteDocument(int row)
{
    if (dialogs::msgBox(QStringLiteral("Delete ")
                            + m_grid->textMatrix(row, GroupedList::NameCol).trimmed(),
                        questionNoDefault(), QStringLiteral("Delete document")) != dialogs::vbYes)
        return;
    const qint64 id = m_docs->rowKey(row);
    try {
        if (!documentStore().remove(id, user())) {
            core::SubShowError(0, QString(), QStringLiteral("Error deleting document!"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error deleting document!"));
        return;
    }
    if (m_currentMemoId == id)
        m_currentMemoId = 0;
    if (m_loadedMemo == id) {
        m_loadedMemo = 0;
        m_docChanged = false; // the document is gone with its changes
    }
    SubLoadDocList();
    if (m_grid->rows() >= 1) {
        if (row < m_grid->rows())
            selectQuietly([&] { m_grid->setRow(row); });
        Grid_SelChange();
    } else {
        holdNoDocument();
    }
}

void WordPanel::deleteGroup(int row)
{
    const qint64 group = qint64(cellNumber(m_grid->textMatrix(row, GroupedList::GroupKeyCol)));
    GroupedListStore store = listStore();
    try {
        if (!store.groupExists(group)) {
            core::SubShowError(0, QString(),
                               QStringLiteral("Error accessing document group data!"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing document group data!"));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    if (dialogs::msgBox(QStringLiteral("Delete ") + m_grid->textMatrix(row, GroupedList::NameCol)
                            + QStringLiteral(" group?") + crlf + crlf
                            + QStringLiteral("Note: All documents listed under this group will "
                                             "be listed as not grouped!"),
                        questionNoDefault(), QStringLiteral("Delete document group"))
        != dialogs::vbYes)
        return;
    try {
        store.deleteGroup(group);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting document group!"));
    }
    SubLoadDocList();
}

} // namespace zarno::documents

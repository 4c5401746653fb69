// The link list of the browser panel: loading, groups, adding, renaming,
// deleting and dragging links between groups.

#include "documents/WebPanel.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "documents/WebRules.h"
#include "documents/WebStore.h"
#include "platform/Dialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/WebView.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace zarno::documents {

namespace {

const QString kPlaceholderGroup = QStringLiteral("<Untitled group>");

qint64 user()
{
    return core::app().gCurrentUserID;
}

GroupedListStore linkStore()
{
    return GroupedListStore(core::database(), webTables());
}

} // namespace

void WebPanel::selectQuietly(const std::function<void()>& select)
{
    // Selections made from code are followed by one explicit run of the
    // selection handler, not by one per cell the grid touches.
    const QSignalBlocker blocker(m_favGrid);
    select();
}

void WebPanel::SubLoadWebList()
{
    selectQuietly([this] { m_links->load(user(), m_currentWebId, [this] { SubLaunchURL(); }); });
    FavGrid_SelChange();
}

void WebPanel::SubCollapsURLGroup(bool forceExpand)
{
    bool reloaded = false;
    selectQuietly(
        [&] { reloaded = m_links->collapseExpand(forceExpand, [this] { SubLoadWebList(); }); });
    if (reloaded)
        FavGrid_SelChange();
}

void WebPanel::FavGrid_SelChange()
{
    if (m_links->loading())
        return;
    m_links->placeMarker();
    // While the button is held after a press, the pointer extends the
    // selection over other rows; the pressed link stays the one shown.
    const bool held = m_drag.enabled() && m_drag.interval() > 0;
    if (!m_drag.dragging() && !held)
        SubLaunchURL();
}

void WebPanel::FavGrid_Scroll()
{
    m_links->scrolled();
}

void WebPanel::SubLaunchURL()
{
    const int row = m_favGrid->row();
    if (row < 0)
        return;
    const QString url = m_favGrid->textMatrix(row, GroupedList::ExtraCol);
    if (url.isEmpty())
        return;
    // The link becomes the one a reload selects again.
    m_currentWebId = m_links->rowKey(row);
    // A press, its selection change and a reload all open the same link:
    // it loads once.
    if (url == m_launched)
        return;
    m_launched = url;
    m_web->navigate(url);
}

void WebPanel::FavGrid_DblClick()
{
    const int row = m_favGrid->row();
    if (row < 0)
        return;
    switch (m_links->rowKind(row)) {
    case GroupedList::RowKind::Item:
        m_drag.clearDragList();
        m_drag.disarm();
        SubShowURLEdit();
        break;
    case GroupedList::RowKind::Group:
        SubCollapsURLGroup(false);
        break;
    case GroupedList::RowKind::Trailing:
        break;
    }
}

void WebPanel::FavGrid_MouseDown(Qt::MouseButton button)
{
    const int row = m_favGrid->row();
    if (button != Qt::LeftButton || row < 0 || m_favGrid->rows() < 1 ||
        m_links->rowKind(row) != GroupedList::RowKind::Item)
        return;
    SubLaunchURL();
    if (!m_txtWeb->isVisible()) {
        m_webDragId = m_links->rowKey(row);
        m_drag.arm(m_dragList);
    }
}

void WebPanel::FavGrid_MouseUp()
{
    m_drag.release();
}

void WebPanel::FavGrid_MouseMove()
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(QStringLiteral(
            "Drag Web address to different group by holding down the left mouse key"));
}

void WebPanel::FavGrid_DragOver(int row)
{
    if (row < 0)
        return;
    selectQuietly([&] { m_favGrid->setRow(row); });
    FavGrid_SelChange();
}

void WebPanel::FavGrid_DragDrop(int row)
{
    m_drag.setDragging(false);
    if (row >= 0)
        selectQuietly([&] { m_favGrid->setRow(row); });
    if (m_webDragId <= 0)
        return;
    bool found = false;
    try {
        found = linkStore().setItemGroup(m_webDragId, WebGroup());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error while re-assigning Web address!"));
        return;
    }
    if (!found) {
        core::SubShowError(5522, QStringLiteral("Record locating error"),
                           QStringLiteral("Error can't find Web address record!"));
        return;
    }
    SubLoadWebList();
    selectQuietly([this] {
        core::SubSelectGridRow(*m_favGrid, GroupedList::KeyCol, m_webDragId, GroupedList::NameCol,
                               GroupedList::NameCol, false, true);
    });
    FavGrid_SelChange();
}

void WebPanel::SubAddWeb()
{
    SubCollapsURLGroup(true);
    const QString address = m_cmbUrl->currentText();
    if (address.trimmed().isEmpty()) {
        core::SubShowError(
            5503, QStringLiteral("Missing URL"),
            QStringLiteral("Can't process the selected site because the web address is missing!"));
        return;
    }
    const QString title = m_web->locationName();
    qint64 id = 0;
    try {
        id = WebStore(core::database())
                 .addWeb(user(), title.isEmpty() ? address : title, address, WebGroup());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error creating new Web address"));
        return;
    }
    showList(true);
    SubLoadWebList();
    selectQuietly([&] {
        core::SubSelectGridRow(*m_favGrid, GroupedList::KeyCol, id, GroupedList::NameCol,
                               GroupedList::NameCol, true, false);
    });
    FavGrid_SelChange();
    m_favGrid->setFocus();
    SubShowURLEdit();
}

void WebPanel::SubNewWebGroup()
{
    qint64 id = 0;
    try {
        id = linkStore().addGroup(user(), kPlaceholderGroup);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error creating new Web group"));
        return;
    }
    showList(true);
    SubLoadWebList();
    selectQuietly([&] {
        core::SubSelectGridRow(*m_favGrid, GroupedList::GroupKeyCol, id, GroupedList::NameCol,
                               GroupedList::NameCol, true, false);
    });
    FavGrid_SelChange();
    SubShowURLEdit();
}

void WebPanel::SubShowURLEdit()
{
    m_links->showRenameBox();
}

void WebPanel::TxtWeb_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    const int row = m_favGrid->row();
    const QString typed = m_txtWeb->text();
    if (row >= 0 && m_links->rowKind(row) == GroupedList::RowKind::Item) {
        try {
            if (linkStore().renameItem(m_links->rowKey(row), typed.trimmed()))
                m_links->setItemName(row, typed);
            else
                core::SubShowError(5533, QStringLiteral("Data location error"),
                                   QStringLiteral("Error locating Web address information!"));
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error saving Web address!"));
        }
    } else if (row >= 0) {
        m_links->storeGroupName(row, typed);
    }
    m_txtWeb->hide();
    m_favGrid->setFocus();
}

void WebPanel::TxtWeb_LostFocus(Qt::FocusReason reason)
{
    // The window going inactive keeps the rename open for when it returns.
    if (reason == Qt::ActiveWindowFocusReason) {
        m_txtWeb->selectAll();
        return;
    }
    m_txtWeb->hide();
}

void WebPanel::SubDeleteWeb()
{
    const int row = m_favGrid->row();
    if (row < 0 || m_favGrid->rows() < 1)
        return;
    if (m_links->rowKind(row) == GroupedList::RowKind::Item)
        deleteLink(row);
    else if (m_links->rowKind(row) == GroupedList::RowKind::Group)
        deleteGroup(row);
}

void WebPanel::deleteLink(int row)
{
    const int style = dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2;
    if (dialogs::msgBox(QStringLiteral("Delete ") +
                            m_favGrid->textMatrix(row, GroupedList::NameCol).trimmed(),
                        style, QStringLiteral("Delete Web address")) != dialogs::vbYes)
        return;
    const qint64 id = m_links->rowKey(row);
    try {
        if (!linkStore().deleteItem(id)) {
            core::SubShowError(5530, QStringLiteral("Data search error"),
                               QStringLiteral("Error, could not locate Web data!"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting Web address!"));
        return;
    }
    if (m_currentWebId == id)
        m_currentWebId = 0;
    SubLoadWebList();
    if (m_favGrid->rows() >= 1) {
        selectQuietly([&] { m_favGrid->setRow(row); });
        FavGrid_SelChange();
    }
}

void WebPanel::deleteGroup(int row)
{
    const qint64 group = qint64(cellNumber(m_favGrid->textMatrix(row, GroupedList::GroupKeyCol)));
    GroupedListStore store = linkStore();
    try {
        if (!store.groupExists(group)) {
            core::SubShowError(0, QString(), QStringLiteral("Error accessing Web address data!"));
            return;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error locating Web group!"));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const int style = dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2;
    if (dialogs::msgBox(QStringLiteral("Delete ") +
                            m_favGrid->textMatrix(row, GroupedList::NameCol) +
                            QStringLiteral(" group?") + crlf + crlf +
                            QStringLiteral("Note: All Web addresses listed under this group will "
                                           "be listed as not grouped!"),
                        style, QStringLiteral("Delete Web group")) != dialogs::vbYes)
        return;
    try {
        store.deleteGroup(group);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting Web group!"));
    }
    SubLoadWebList();
    FavGrid_SelChange();
}

} // namespace zarno::documents

#include "shell/User.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "core/UserStore.h"
#include "platform/Dialogs.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "shell/StartUser.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarno::shell {

User::User(QWidget* parent) : ChildWindow(QStringLiteral("User"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Users"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Users"), this);
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title);

    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Logon"), QStringLiteral("&Logon"), 1, false);
    m_toolbar->addButton(QStringLiteral("Add"), QStringLiteral("&Add new user"), 2, false);
    m_toolbar->addButton(QStringLiteral("Edit"), QStringLiteral("&Edit user"), 3, false);
    m_toolbar->addPlaceholder();
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Delete user"), 4, false);
    m_toolbar->addPlaceholder();
    m_toolbar->addButton(QStringLiteral("Close"), QStringLiteral("&Close"), 5, false);
    layout->addWidget(m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int index) { Toolbar_ButtonClick(m_toolbar->buttonKey(index)); });

    m_listing = new QListWidget(this);
    m_listing->setObjectName(QStringLiteral("Listing"));
    layout->addWidget(m_listing, 1);
    connect(m_listing, &QListWidget::itemClicked, this, [this] { Listing_Click(); });
    connect(m_listing, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Listing_Click();
        else
            updateSelectionButtons();
    });

    buildPanel(0);
    buildPanel(1);
    layout->addWidget(m_frame[0]);
    layout->addWidget(m_frame[1]);
}

User::~User() = default;

void User::buildPanel(int index)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame%1").arg(index + 1));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    auto* text = new QLineEdit(frame);
    text->setObjectName(QStringLiteral("UserText%1").arg(index));
    text->setMaxLength(20);
    text->installEventFilter(this);
    auto* button = new QPushButton(frame);
    button->setObjectName(QStringLiteral("CButton%1").arg(index));
    button->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    button->setEnabled(false);
    // Enter saves nothing: only a click on the save button does.
    button->setAutoDefault(false);
    button->setDefault(false);
    row->addWidget(text, 1);
    row->addWidget(button);
    frame->hide();
    m_frame[index] = frame;
    m_userText[index] = text;
    m_cButton[index] = button;
    connect(text, &QLineEdit::textChanged, this, [this, index] { UserText_Change(index); });
    connect(button, &QPushButton::clicked, this, [this, index] { CButton_Click(index); });
}

void User::Form_Load()
{
    auto& g = core::app();
    core::MainFrame* frame = core::MainFrame::instance();
    if (frame && frame->toolbar()) {
        core::SubSetToolbarButtons(*frame->toolbar(), QStringLiteral("2f3f4f5f6f7f8f"), 0, 0);
        core::SubSetToolbarButtons(*frame->toolbar(), QStringLiteral("1t"), 0, 0);
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f3f5f"), 0, 0);
    if (frame)
        frame->setTopmost(false);
    g.gPlannerTopRow = -1;
    setTopTwips(10);
    setLeftTwips(10);
    QCoreApplication::processEvents();
    if (frame)
        frame->setStatusBarEnabled(false);
    SubLoadUserList();
    if (g.gCurrentUserID > 0)
        SubWriteIni();
    g.gStretch = false;
    g.gWindow2 = false;
    if (frame) {
        frame->setFrameSizeTwips(6810, 3255);
        const QSize screen = twips::screenSize();
        const QRect r = frame->frameRectTwips();
        frame->setFrameTopLeftTwips(screen.width() / 2 - r.width() / 2,
                                    screen.height() / 2 - r.height() / 2);
    }
    if (g.gCurrentUserID > 0)
        core::SubTellTrayLoggedOut();
    // Nothing of the user who left stays behind for the next one.
    if (g.gCurrentUserID > 0)
        core::runLogoutHooks();
    g.clearUser();
}

void User::SubLoadUserList()
{
    m_listing->blockSignals(true);
    m_listing->clear();
    m_listing->blockSignals(false);
    std::vector<core::UserListEntry> users;
    try {
        users = core::UserStore(core::database()).list();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error loading user list!"));
        updateSelectionButtons();
        return;
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2t"), 0, 0);
    m_listing->blockSignals(true);
    for (const auto& user : users) {
        auto* item = new QListWidgetItem(user.name, m_listing);
        item->setData(Qt::UserRole, user.userID);
    }
    m_listing->blockSignals(false);
    if (m_listing->count() > 0)
        selectIndex(int(core::app().gUserListIndex));
    updateSelectionButtons();
}

void User::SubWriteIni()
{
    auto& g = core::app();
    core::MainFrame* frame = core::MainFrame::instance();
    const QRect main = frame ? frame->frameRectTwips() : QRect();
    core::UserLayout layout;
    if (!g.gStretch)
        layout.locationTop = main.top();
    layout.locationLeft = main.left();
    if (!g.gLastWindow2.isEmpty())
        layout.lastWindow2 = g.gLastWindow2;
    layout.main2ndLeft = g.gMain2ndLeft;
    layout.main2ndTop = g.gMain2ndTop;
    layout.main2ndHeight = g.gMain2ndHeight;
    layout.main2ndWidth = g.gMain2ndWidth;
    try {
        if (!core::UserStore(core::database()).writeLayout(g.gCurrentUserID, layout))
            dialogs::msgBox(QStringLiteral("Error, could not bind user information!"),
                            dialogs::vbExclamation);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Data write error"));
    }
}

std::optional<qint64> User::selectedUserID() const
{
    const QListWidgetItem* item = m_listing->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(Qt::UserRole).toLongLong();
}

int User::selectedIndex() const
{
    return selectedUserID() ? m_listing->currentRow() : -1;
}

void User::selectIndex(int index)
{
    if (index < 0 || index >= m_listing->count()) {
        m_listing->setCurrentRow(-1);
        m_listing->clearSelection();
        updateSelectionButtons();
        return;
    }
    m_listing->setCurrentRow(index);
    Listing_Click();
}

void User::Listing_Click()
{
    if (m_listing->currentRow() >= 0)
        core::app().gUserListIndex = m_listing->currentRow();
    updateSelectionButtons();
}

// Logon, Edit and Delete act on the selected entry, so they are offered only
// while there is one.
void User::updateSelectionButtons()
{
    const bool selected = selectedUserID().has_value();
    const QString on = selected ? QStringLiteral("t") : QStringLiteral("f");
    core::SubSetToolbarButtons(
        *m_toolbar, QStringLiteral("1") + on + QStringLiteral("3") + on + QStringLiteral("5") + on,
        0, 0);
}

void User::hidePanels()
{
    m_frame[0]->hide();
    m_frame[1]->hide();
}

void User::Toolbar_ButtonClick(const QString& key)
{
    hidePanels();
    if (key == QLatin1String("Logon")) {
        if (selectedUserID())
            SubStartUser();
    } else if (key == QLatin1String("Add")) {
        m_frame[0]->show();
        m_cButton[0]->setEnabled(false);
        m_userText[0]->clear();
        m_userText[0]->setFocus();
    } else if (key == QLatin1String("Edit")) {
        m_userText[1]->clear();
        const auto id = selectedUserID();
        if (!id)
            return;
        std::optional<core::UserRecord> record;
        try {
            record = core::UserStore(core::database()).find(*id);
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error binding user record!"));
            return;
        }
        if (!record) {
            dialogs::msgBox(QStringLiteral("Error binding user record!"), dialogs::vbExclamation,
                            QStringLiteral("Data read error"));
            return;
        }
        m_editUserID = *id;
        m_frame[1]->show();
        m_cButton[1]->setEnabled(false);
        m_userText[1]->setText(record->Name);
        m_userText[1]->setSelection(0, int(record->Name.size()));
        m_userText[1]->setFocus();
    } else if (key == QLatin1String("Delete")) {
        const auto id = selectedUserID();
        if (!id)
            return;
        const QString name = m_listing->currentItem()->text();
        if (dialogs::msgBox(QStringLiteral("Delete ") + name + QStringLiteral(" from user list?"),
                            dialogs::vbQuestion + dialogs::vbYesNo + dialogs::vbDefaultButton2,
                            QStringLiteral("Delete user")) != dialogs::vbYes)
            return;
        try {
            if (!core::UserStore(core::database()).remove(*id)) {
                dialogs::msgBox(QStringLiteral("Error, could not bind user record!"),
                                dialogs::vbExclamation, QStringLiteral("Data bind error"));
                return;
            }
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error deleting user name!"));
            return;
        }
        SubLoadUserList();
    } else if (key == QLatin1String("Close")) {
        core::SubCheckForInfoPanel();
        core::EndProgram(0);
    }
}

void User::UserText_Change(int index)
{
    m_cButton[index]->setEnabled(!m_userText[index]->text().trimmed().isEmpty());
}

void User::UserText_KeyDown(int index, int keyCode)
{
    if (keyCode == 27)
        m_frame[index]->hide();
}

void User::UserText_LostFocus(int index)
{
    if (QApplication::focusWidget() != m_cButton[index])
        m_frame[index]->hide();
}

bool User::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != m_userText[i])
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                UserText_KeyDown(i, 27);
                return true;
            }
            // Enter neither saves nor closes the panel.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            UserText_LostFocus(i);
        }
    }
    return core::ChildWindow::eventFilter(watched, event);
}

void User::CButton_Click(int index)
{
    core::UserStore store(core::database());
    if (index == 0) {
        qint64 id = 0;
        try {
            id = store.add(m_userText[0]->text());
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error saving new user name!"));
            m_frame[0]->hide();
            return;
        }
        SubLoadUserList();
        for (int row = 0; row < m_listing->count(); ++row) {
            if (m_listing->item(row)->data(Qt::UserRole).toLongLong() == id) {
                selectIndex(row);
                break;
            }
        }
        m_frame[0]->hide();
        return;
    }
    try {
        if (store.rename(m_editUserID, m_userText[1]->text())) {
            if (QListWidgetItem* item = m_listing->currentItem())
                item->setText(m_userText[1]->text());
            Listing_Click();
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error saving user name!"));
    }
    m_frame[1]->hide();
}

void User::showLogon()
{
    setTopTwips(10);
    setLeftTwips(10);
    showChild(true);
}

} // namespace zarno::shell

#include "launcher/Launch.h"

#include "core/DatabaseConnection.h"
#include "core/SharedRoutines.h"
#include "launcher/LaunchParts.h"
#include "launcher/LaunchStore.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zarno::launcher {

using namespace parts;

namespace {

const QString kEditGroup = QStringLiteral("Edit group");
const QString kEditLaunch = QStringLiteral("Edit launch");
const QString kDeleteGroup = QStringLiteral("Delete group");
const QString kDeleteLaunch = QStringLiteral("Delete Launch");

} // namespace

void Launch::buildToolbar()
{
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    QToolButton* add =
        m_toolbar->addButton(QStringLiteral("New"), QStringLiteral("&New group"), 1, false);
    QToolButton* edit = m_toolbar->addButton(
        QStringLiteral("Edit"), QStringLiteral("&Edit") + QString(11, QLatin1Char(' ')), 2);
    QToolButton* remove = m_toolbar->addButton(
        QStringLiteral("Delete"), QStringLiteral("&Delete") + QString(7, QLatin1Char(' ')), 3);
    // Captions only: with pictures the three buttons no longer fit the
    // window's width.
    for (QToolButton* b : {add, edit, remove})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addMenuEntry(2, QStringLiteral("&Group name"), kEditGroup);
    m_toolbar->addMenuEntry(2, QStringLiteral("&Launch name"), kEditLaunch);
    m_toolbar->addMenuEntry(3, QStringLiteral("&Group name"), kDeleteGroup);
    m_toolbar->addMenuEntry(3, QStringLiteral("&Launch name"), kDeleteLaunch);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int index) { Toolbar_ButtonClick(m_toolbar->buttonKey(index)); });
    connect(m_toolbar, &Toolbar::buttonDropDown, this, [this](int) { Toolbar_ButtonDropDown(); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });
}

void Launch::buildPanels()
{
    m_frame[2] = new QFrame(this);
    m_frame[2]->setObjectName(QStringLiteral("Frame2"));
    const QSize sizes[2] = {QSize(2775, 345), QSize(3225, 345)};
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QFrame(m_frame[2]);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i));
        frame->setGeometry(QRect(QPoint(0, 0), twips::toPixels(sizes[i])));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(3);
        auto* icon = new QLabel(frame);
        icon->setPixmap(
            themePixmap(i == 0 ? QStringLiteral("folder-new") : QStringLiteral("document-edit"),
                        QStringLiteral("document-properties")));
        row->addWidget(icon);
        if (i == 1) {
            m_lblEdit = new QLabel(frame);
            m_lblEdit->setObjectName(QStringLiteral("LblEdit"));
            row->addWidget(m_lblEdit);
        }
        auto* text = new QLineEdit(frame);
        text->setObjectName(QStringLiteral("GroupText%1").arg(i));
        text->setMaxLength(20);
        text->installEventFilter(this);
        row->addWidget(text, 1);
        m_groupText[i] = text;
        connect(text, &QLineEdit::textChanged, this, [this, i] { GroupText_Change(i); });
        m_frame[i] = frame;
        frame->hide();
    }
    const int buttonFrame[3] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(m_frame[buttonFrame[i]]);
        button->setObjectName(QStringLiteral("CButton%1").arg(i));
        button->setIcon(
            QIcon(themePixmap(QStringLiteral("document-save"), QStringLiteral("media-floppy"),
                              QStyle::SP_DialogSaveButton)));
        button->setToolTip(QStringLiteral("Save"));
        button->setFixedSize(twips::toPixels(QSize(315, 285)));
        // A click takes the focus, so that leaving the text box for the
        // save button keeps the panel open until the save has run.
        button->setFocusPolicy(Qt::StrongFocus);
        m_frame[buttonFrame[i]]->layout()->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { CButton_Click(i); });
        m_cButton[i] = button;
    }
    m_cButton[1]->hide();
    m_cButton[2]->hide();
}

void Launch::hidePanels()
{
    m_frame[0]->hide();
    m_frame[1]->hide();
}

void Launch::Toolbar_ButtonClick(const QString& key)
{
    if (key != QLatin1String("New")) {
        hidePanels();
        return;
    }
    m_frame[1]->hide();
    m_frame[0]->show();
    m_groupText[0]->clear();
    GroupText_Change(0);
    m_groupText[0]->setFocus();
    // The group is written on its save; the panel stays open either way.
    try {
        LaunchStore(core::database()).reachGroups();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error adding new group!"));
    }
}

void Launch::Toolbar_ButtonDropDown()
{
    hidePanels();
    const int editButton = m_toolbar->buttonIndex(QStringLiteral("Edit"));
    const int deleteButton = m_toolbar->buttonIndex(QStringLiteral("Delete"));
    const bool group = m_grid[0]->row() > 0 && m_grid[0]->rows() >= 1;
    const bool entry = m_grid[1]->row() >= 0 && m_grid[1]->rows() >= 1;
    m_toolbar->menuEntry(editButton, kEditGroup)->setEnabled(group);
    m_toolbar->menuEntry(deleteButton, kDeleteGroup)->setEnabled(group);
    m_toolbar->menuEntry(editButton, kEditLaunch)->setEnabled(entry);
    m_toolbar->menuEntry(deleteButton, kDeleteLaunch)->setEnabled(entry);
}

void Launch::Toolbar_ButtonMenuClick(const QString& key)
{
    if (key == kEditGroup)
        openRename(true);
    else if (key == kEditLaunch)
        openRename(false);
    else if (key == kDeleteGroup)
        deleteGroup();
    else if (key == kDeleteLaunch)
        deleteEntry();
}

void Launch::openRename(bool group)
{
    FlexGrid* grid = m_grid[group ? 0 : 1];
    if (grid->row() < 0 || grid->row() >= grid->rows())
        return;
    const qint64 key = grid->textMatrix(grid->row(), 0).toLongLong();
    std::optional<QString> name;
    try {
        LaunchStore store(core::database());
        if (group) {
            if (auto found = store.findGroup(currentUser(), key))
                name = found->GroupName;
        } else if (auto found = store.findEntry(currentUser(), key)) {
            name = found->FileName;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error reading group launch record!"));
        return;
    }
    if (!name) {
        dialogs::msgBox(QStringLiteral("Error binding launch group record!"),
                        dialogs::vbExclamation, QStringLiteral("Data read error"));
        return;
    }
    m_renameKey = key;
    m_frame[0]->hide();
    m_groupText[1]->setText(*name);
    m_lblEdit->setText(group ? QStringLiteral("Group") : QStringLiteral("Launch"));
    m_cButton[group ? 2 : 1]->hide();
    m_cButton[group ? 1 : 2]->show();
    m_frame[1]->show();
    GroupText_Change(1);
    m_groupText[1]->setSelection(0, int(m_groupText[1]->text().size()));
    m_groupText[1]->setFocus();
}

void Launch::GroupText_Change(int index)
{
    m_cButton[index]->setEnabled(!m_groupText[index]->text().trimmed().isEmpty());
}

void Launch::GroupText_KeyDown(int index, int key)
{
    if (key == Qt::Key_Escape)
        m_frame[index]->hide();
}

void Launch::GroupText_LostFocus(int index)
{
    QWidget* now = QApplication::focusWidget();
    for (QToolButton* button : m_cButton) {
        if (now == button)
            return;
    }
    m_frame[index]->hide();
}

void Launch::CButton_Click(int index)
{
    switch (index) {
    case 0:
        saveNewGroup();
        break;
    case 1:
        saveName(true);
        break;
    case 2:
        saveName(false);
        break;
    default:
        break;
    }
}

void Launch::saveNewGroup()
{
    try {
        const qint64 id =
            LaunchStore(core::database()).addGroup(currentUser(), m_groupText[0]->text());
        SubLoadGroupList();
        core::SubSelectGridRow(*m_grid[0], 0, id, 1, 1, true, false);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error saving new group!"));
    }
    m_frame[0]->hide();
}

void Launch::saveName(bool group)
{
    const qint64 key = m_renameKey;
    const qint64 user = currentUser();
    LaunchStore store(core::database());
    // The row is looked up, then written: each step names its own failure.
    bool found = false;
    try {
        found =
            group ? store.findGroup(user, key).has_value() : store.findEntry(user, key).has_value();
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           group ? QStringLiteral("Error accessing group record!")
                                 : QStringLiteral("Error accessing launch record!"));
        m_frame[1]->hide();
        return;
    }
    try {
        const QString name = m_groupText[1]->text();
        if (found && group && store.renameGroup(user, key, name)) {
            SubLoadGroupList();
            core::SubSelectGridRow(*m_grid[0], 0, key, 1, 1, true, false);
        } else if (found && !group && store.renameEntry(user, key, name)) {
            SubLoadFileList();
            core::SubSelectGridRow(*m_grid[1], 0, key, 2, 2, true, false);
        } else {
            dialogs::msgBox(group ? QStringLiteral("Error binding group record!")
                                  : QStringLiteral("Error binding launch record!"),
                            dialogs::vbInformation, QStringLiteral("Data read error"));
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           group ? QStringLiteral("Error saving group name!")
                                 : QStringLiteral("Error saving launch name!"));
    }
    m_frame[1]->hide();
}

} // namespace zarno::launcher

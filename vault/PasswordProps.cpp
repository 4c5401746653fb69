#include "vault/PasswordProps.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/Launch.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "vault/PasswordRows.h"
#include "vault/Passwords.h"
#include "vault/SecretLineEdit.h"
#include "vault/VaultImages.h"
#include "vault/VaultStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zarno::vault {

namespace {

constexpr int kMaxLength[4] = {20, 50, 20, 255};
const char* const kCaptions[4] = {"Description", "Enter user name, PIN, Account number etc...",
                                  "Password", "Launch application"};

void setStatus(const QString& text)
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(text);
}

} // namespace

void IconPicture::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void IconPicture::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    Q_EMIT hovered();
}

PasswordProps::PasswordProps(QWidget* parent)
    : ChildWindow(QStringLiteral("PasswordProps"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Password"));
    resize(twips::toPixels(QSize(6600, 2100)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save"), 1, false);
    m_toolbar->addButton(QStringLiteral("Delete"), QStringLiteral("&Delete"), 2, false);
    layout->addWidget(m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });

    m_password = new SecretLineEdit(this);
    m_launchApp = new DropLineEdit(this);
    m_input[0] = new QLineEdit(this);
    m_input[1] = new QLineEdit(this);
    m_input[2] = m_password;
    m_input[3] = m_launchApp;
    // Two boxes side by side, each under its caption, so that the window
    // fits the main window's short layout.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    layout->addLayout(grid);
    QWidget* besideBox[4] = {};
    m_showPassword = new QCheckBox(QStringLiteral("Show"), this);
    m_showPassword->setObjectName(QStringLiteral("ShowPassword"));
    m_showPassword->setToolTip(QStringLiteral("Show the password"));
    connect(m_showPassword, &QCheckBox::toggled, m_password, &SecretLineEdit::setShown);
    m_iconBuffer = new IconPicture(this);
    m_iconBuffer->setObjectName(QStringLiteral("IconBuffer"));
    m_iconBuffer->setFixedSize(20, 20);
    m_iconBuffer->setAlignment(Qt::AlignCenter);
    m_iconBuffer->setMouseTracking(true);
    m_iconBuffer->setCursor(Qt::PointingHandCursor);
    m_iconBuffer->setEnabled(false);
    connect(m_iconBuffer, &IconPicture::clicked, this, &PasswordProps::IconBuffer_Click);
    connect(m_iconBuffer, &IconPicture::hovered, this,
            [] { setStatus(QStringLiteral("Click to launch application")); });
    besideBox[2] = m_showPassword;
    besideBox[3] = m_iconBuffer;
    for (int i = 0; i < 4; ++i) {
        m_input[i]->setObjectName(QStringLiteral("InputTxt%1").arg(i));
        m_input[i]->setMaxLength(kMaxLength[i]);
        m_input[i]->setMouseTracking(true);
        m_input[i]->installEventFilter(this);
        if (i < 3)
            m_input[i]->setAcceptDrops(false);
        auto* label = new QLabel(QString::fromLatin1(kCaptions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(m_input[i]);
        const int row = (i / 2) * 2;
        const int col = (i % 2) * 2;
        grid->addWidget(label, row, col, 1, 2);
        grid->addWidget(m_input[i], row + 1, col, 1, besideBox[i] ? 1 : 2);
        if (besideBox[i])
            grid->addWidget(besideBox[i], row + 1, col + 1);
    }
    m_urlPicture = new QLabel(this);
    m_urlPicture->setObjectName(QStringLiteral("URLPicture"));
    m_urlPicture->setPixmap(vaultImage(VaultImage::WebAddress));
    m_urlPicture->hide();
    connect(m_launchApp, &QLineEdit::textChanged, this, [this] { InputTxt_Change(3); });
    layout->addStretch();
    // Tab walks the boxes as they stand, row by row.
    setTabOrder(m_input[0], m_input[1]);
    setTabOrder(m_input[1], m_password);
    setTabOrder(m_password, m_showPassword);
    setTabOrder(m_showPassword, m_launchApp);
}

void PasswordProps::Form_Load()
{
    SubLoadRecord();
}

void PasswordProps::SubInputEnabled(bool enabled)
{
    for (QLineEdit* box : m_input)
        box->setEnabled(enabled);
    m_showPassword->setEnabled(enabled);
}

void PasswordProps::setState(const char* toolbarState, bool inputs)
{
    core::SubSetToolbarButtons(*m_toolbar, QString::fromLatin1(toolbarState), 0, 0);
    SubInputEnabled(inputs);
}

void PasswordProps::setForms(const PasswordEntry& entry)
{
    if (entry.Description)
        m_input[0]->setText(*entry.Description);
    if (entry.UserName)
        m_input[1]->setText(*entry.UserName);
    if (entry.Password) {
        if (const std::optional<QString> plain = plainPassword(*entry.Password))
            m_input[2]->setText(*plain);
    }
    if (entry.LaunchApp)
        m_input[3]->setText(*entry.LaunchApp);
}

PasswordFields PasswordProps::entryFields() const
{
    PasswordFields fields;
    fields.Description = m_input[0]->text();
    fields.UserName = m_input[1]->text();
    fields.LaunchApp = m_input[3]->text();
    return fields;
}

void PasswordProps::SubLoadRecord()
{
    auto& g = core::app();
    setState("1f2f", false);
    m_loaded = false;
    m_isNew = false;
    // Every load starts with the password hidden.
    m_showPassword->setChecked(false);
    m_password->setShown(false);

    if (g.gCurrentPasswordID > 0) {
        std::optional<PasswordEntry> entry;
        try {
            entry = VaultStore(core::database()).find(g.gCurrentUserID, g.gCurrentPasswordID);
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(),
                               QStringLiteral("Error loading password record!"));
            return;
        }
        if (!entry)
            return;
        setState("1t2t", true);
        m_loaded = true;
        m_passwordID = entry->PasswordID;
        m_description = entry->Description.value_or(QString());
        setForms(*entry);
        InputTxt_Change(3);
        return;
    }
    setState("1t2f", true);
    m_isNew = true;
    m_loaded = true;
    m_passwordID = 0;
    InputTxt_Change(3);
    m_input[0]->setText(QStringLiteral("New password"));
    m_input[0]->setSelection(0, int(m_input[0]->text().size()));
    QApplication::processEvents();
    m_input[0]->setFocus();
}

void PasswordProps::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Save"))
        save();
    else if (key == QLatin1String("Delete"))
        remove();
}

void PasswordProps::save()
{
    if (!m_loaded)
        return;
    auto& g = core::app();
    PasswordFields fields = entryFields();
    const std::optional<QByteArray> stored = storedPassword(m_input[2]->text());
    qint64 id = m_passwordID;
    try {
        if (!stored)
            throw db::DbError(5, QStringLiteral("Invalid procedure call or argument"));
        fields.Password = *stored;
        VaultStore store(core::database());
        if (m_isNew)
            id = store.insert(g.gCurrentUserID, fields);
        else
            store.update(g.gCurrentUserID, m_passwordID, fields);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving password record!"));
        return;
    }
    g.gCurrentPasswordID = id;
    SubLoadRecord();
    if (auto* list = qobject_cast<Passwords*>(core::findChildWindow(QStringLiteral("Passwords"))))
        list->SubLoadList();
}

void PasswordProps::remove()
{
    if (!m_loaded || m_isNew)
        return;
    auto& g = core::app();
    const int answer =
        dialogs::msgBox(QStringLiteral("Delete ") + m_description + QStringLiteral("?"),
                        dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2,
                        QStringLiteral("Delete password"));
    if (answer != dialogs::vbYes)
        return;
    try {
        if (!VaultStore(core::database()).remove(g.gCurrentUserID, m_passwordID))
            throw db::DbError(kErrNoCurrentRecord, QStringLiteral("No current record."));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error deleting password!"));
    }
    g.gCurrentPasswordID = 0;
    auto* list = qobject_cast<Passwords*>(core::loadChild(QStringLiteral("Passwords")));
    core::SubShowChildWindow(list, false, false);
    if (list)
        list->SubLoadList();
}

void PasswordProps::InputTxt_Change(int index)
{
    if (index != 3)
        return;
    m_iconBuffer->setEnabled(!m_input[3]->text().trimmed().isEmpty());
    core::SubGetFileIcon(this, m_input[3]->text());
}

void PasswordProps::IconBuffer_Click()
{
    // The entry window always hands the application to the desktop.
    launch::start(launch::desktopPlan(m_input[3]->text()));
}

bool PasswordProps::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (QLineEdit* box : m_input) {
            if (watched == box)
                setStatus(QStringLiteral("Drag application icon into input field"));
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace zarno::vault

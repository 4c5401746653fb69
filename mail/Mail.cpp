#include "mail/Mail.h"

#include "contacts/ContactHistory.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zarno::mail {

namespace {

struct Entry {
    const char* caption;
    const char* key;
};

// The entries that wait for the message viewer and the composer.

} // namespace

Mail::Mail(QWidget* parent) : ChildWindow(QStringLiteral("Mail"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Mail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildToolbar();
    layout->addWidget(m_toolbar);

    auto* status = new QHBoxLayout;
    m_mailDisplayType = new QLabel(this);
    m_mailDisplayType->setObjectName(QStringLiteral("MailDisplayType"));
    m_logonProgress = new QProgressBar(this);
    m_logonProgress->setObjectName(QStringLiteral("LogonProgress"));
    m_logonProgress->setMaximum(15);
    m_logonProgress->setTextVisible(false);
    m_logonProgress->hide();
    status->addWidget(m_mailDisplayType);
    status->addWidget(m_logonProgress, 1);
    layout->addLayout(status);

    for (int i = 0; i < 3; ++i) {
        m_grid[i] = new FlexGrid(this);
        m_grid[i]->setObjectName(QStringLiteral("Grid%1").arg(i));
        m_grid[i]->setMouseTracking(true);
        m_grid[i]->installEventFilter(this);
        m_grid[i]->viewport()->installEventFilter(this);
        layout->addWidget(m_grid[i], 1);
        connect(m_grid[i], &FlexGrid::selChange, this, [this, i] { Grid_RowColChange(i); });
    }
    m_grid[0]->setWordWrap(true);
    m_grid[1]->hide();
    m_grid[2]->hide();
    m_txtMailBody = new QTextEdit(this);
    m_txtMailBody->setObjectName(QStringLiteral("TxtMailBody"));
    m_txtMailBody->setReadOnly(true);
    m_txtMailBody->setAcceptRichText(false);
    m_txtMailBody->installEventFilter(this);
    m_txtMailBody->hide();
    layout->addWidget(m_txtMailBody, 1);
    m_web = createMailHtmlView(this);
    m_web->setObjectName(QStringLiteral("Web"));
    m_web->hide();
    layout->addWidget(m_web, 1);

    // Room for the list's 4800-twip column beside its scroll bar.
    resize(twips::toPixels(QSize(5400, 4200)));

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Mail::Timer_Timer);

    connect(&m_winsock, &Pop3Session::queueReady, this, &Mail::downloadQueued);
    connect(&m_winsock, &Pop3Session::messageReceived, this, &Mail::storeMessage);
    connect(&m_winsock, &Pop3Session::waitingForServer, this, &Mail::commitBatch);
    connect(&m_winsock, &Pop3Session::finished, this, &Mail::downloadFinished);
    connect(&m_winsock, &Pop3Session::failed, this,
            [this](Pop3Session::Failure failure) { dialogueFailed(failure); });
    connect(&m_winsockDel, &Pop3Session::finished, this, &Mail::deletionFinished);
    connect(&m_winsockDel, &Pop3Session::failed, this,
            [this](Pop3Session::Failure failure) { dialogueFailed(failure); });
}

Mail::~Mail()
{
    m_winsock.abort();
    m_winsockDel.abort();
    commitBatch();
}

void Mail::buildToolbar()
{
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->addButton(QStringLiteral("Check"), QStringLiteral("&Check mail"), 1);
    m_toolbar->addButton(QStringLiteral("View"), QStringLiteral("View      "), 2);
    m_toolbar->button(1)->setIcon(QIcon::fromTheme(QStringLiteral("mail-receive")));
    m_toolbar->button(2)->setIcon(QIcon::fromTheme(QStringLiteral("document-preview")));
    static const Entry checkMenu[] = {{"Add to Contact &history", "Add to history"},
                                      {"-", nullptr},
                                      {"Delete message(s)", "Delete"},
                                      {"-", nullptr},
                                      {"Mark selected as &Read", "Read"},
                                      {"Mark all as read", "All read"},
                                      {"-", nullptr},
                                      {"Mark selected as not read", "Not read"},
                                      {"-", nullptr},
                                      {"View mail &File", "View all"},
                                      {"View &Todays mail", "Today"},
                                      {"-", nullptr},
                                      {"&Reply to message", "Reply"}};
    static const Entry viewMenu[] = {{"View source", "Source"},
                                     {"-", nullptr},
                                     {"&Attachments", "Attachments"},
                                     {"&Open attachment", "Open"},
                                     {"&Save attachment", "Save"}};
    for (const Entry& e : checkMenu)
        m_toolbar->addMenuEntry(1, QString::fromLatin1(e.caption), QString::fromLatin1(e.key));
    for (const Entry& e : viewMenu)
        m_toolbar->addMenuEntry(2, QString::fromLatin1(e.caption), QString::fromLatin1(e.key));
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    connect(m_toolbar, &Toolbar::buttonDropDown, this, [this](int) { Toolbar_ButtonDropDown(); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });
}

void Mail::Form_Load()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2f"), 0, 0);
    SubFormatMailGrid();
    SubLoadContacts();
    m_timer.start();
}

void Mail::setSilenceTimeoutMs(int ms)
{
    m_winsock.setSilenceTimeoutMs(ms);
    m_winsockDel.setSilenceTimeoutMs(ms);
}

void Mail::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    Form_Resize();
}

void Mail::Form_Resize()
{
    // A window lower than the list's top leaves the list no height, never a
    // negative one.
    const int height = std::max(0, this->height() - m_grid[0]->y() - 4);
    for (QWidget* w : {static_cast<QWidget*>(m_grid[0]), static_cast<QWidget*>(m_grid[2]),
                       static_cast<QWidget*>(m_txtMailBody)})
        w->setMaximumHeight(std::max(height, 0));
}

bool Mail::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees keys before its controls, which still get them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(key->key());
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == m_grid[0])
            Grid_DblClick(0);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != m_grid[i]->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonDblClick)
            Grid_DblClick(i);
        else if (event->type() == QEvent::MouseMove)
            Grid_MouseMove(i);
        else if (event->type() == QEvent::MouseButtonPress && i == 0 &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            core::SubShowChildWindow(this, true, false);
    }
    return ChildWindow::eventFilter(watched, event);
}

void Mail::Form_KeyDown(int key)
{
    if (key == Qt::Key_Up) {
        core::SubShowChildWindow(this, false, false);
    } else if (key == Qt::Key_Down) {
        core::SubShowChildWindow(this, false, false);
        m_grid[0]->setFocus();
    }
}

void Mail::Grid_DblClick(int index)
{
    if (index == 0)
        SubGetContentType();
    else if (index == 2)
        SubOpenAttachment();
}

void Mail::Grid_MouseMove(int index)
{
    core::MainFrame* frame = core::MainFrame::instance();
    if (!frame)
        return;
    if (index == 0)
        frame->setStatusMessage(QStringLiteral("Double-click to view message"));
    else if (index == 2)
        frame->setStatusMessage(QStringLiteral("Double-click to view attachment"));
}

void Mail::Grid_RowColChange(int index)
{
    // Only the document panel's mail view follows the selection.
    if (index == 0 && !m_gridLoading && core::mailPanelShowingMail())
        SubGetContentType();
}

void Mail::Timer_Timer()
{
    const core::ProgramVariables& g = core::app();
    ++m_mailCheckSeconds;
    if (!g.gMailServer.trimmed().isEmpty() && g.gMailInterval > 0 &&
        m_mailCheckSeconds >= 60 * g.gMailInterval) {
        m_mailCheckSeconds = 0;
        SubCheckNewMail(true);
    }
}

void Mail::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Check")) {
        m_grid[0]->show();
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2f"), 0, 0);
        m_txtMailBody->hide();
        m_web->hide();
        m_grid[2]->hide();
        Form_Resize();
        m_unreadOnlyView = true;
        SubCheckNewMail();
    } else if (key == QLatin1String("View")) {
        if (m_grid[0]->isHidden()) {
            m_grid[0]->show();
            m_grid[2]->hide();
            m_txtMailBody->hide();
            m_web->hide();
        } else {
            SubGetContentType();
        }
    }
}

void Mail::Toolbar_ButtonDropDown()
{
    Toolbar& t = *m_toolbar;
    core::SubSetToolbarButtons(t, QStringLiteral("1f3f5f6f8f"), 1, 0);
    core::SubSetToolbarButtons(t, QStringLiteral("3f"), 1, 10);
    core::SubSetToolbarButtons(t, QStringLiteral("4f5f"), 2, 0);
    FlexGrid& list = *m_grid[0];
    if (!list.isHidden() && list.rows() >= 1 && list.row() >= 0) {
        core::SubSetToolbarButtons(t, QStringLiteral("3t5t6t8t"), 1, 0);
        if (list.row() == list.rowSel()) {
            if (list.textMatrix(list.row(), 3).toLongLong() > 0 &&
                WindowRegistry::instance().hasFactory(QStringLiteral("ContactHistory")))
                core::SubSetToolbarButtons(t, QStringLiteral("1t"), 1, 0);
            if (!list.textMatrix(list.row(), 4).isEmpty() &&
                WindowRegistry::instance().hasFactory(QStringLiteral("SimpleMail")))
                core::SubSetToolbarButtons(t, QStringLiteral("3t"), 1, 10);
        }
    }
    const FlexGrid& attachments = *m_grid[2];
    if (!attachments.isHidden() && attachments.row() >= 0 && attachments.rows() >= 1)
        core::SubSetToolbarButtons(t, QStringLiteral("4t5t"), 2, 0);
}

void Mail::Toolbar_ButtonMenuClick(const QString& key)
{
    FlexGrid& list = *m_grid[0];
    if (key == QLatin1String("Add to history")) {
        SubAddToHistory();
    } else if (key == QLatin1String("Delete")) {
        SubDeleteOnServer();
    } else if (key == QLatin1String("View all")) {
        m_unreadOnlyView = false;
        SubViewMailFile(false);
    } else if (key == QLatin1String("Read")) {
        SubMarkMail(list.row(), list.rowSel(), true);
    } else if (key == QLatin1String("All read")) {
        SubMarkMail(0, list.rows() - 1, true);
    } else if (key == QLatin1String("Not read")) {
        SubMarkMail(list.row(), list.rowSel(), false);
    } else if (key == QLatin1String("Today")) {
        m_unreadOnlyView = false;
        SubViewMailFile(true);
    } else if (key == QLatin1String("Source")) {
        SubViewSource();
    } else if (key == QLatin1String("Attachments")) {
        SubListAttachments();
    } else if (key == QLatin1String("Open")) {
        SubOpenAttachment();
    } else if (key == QLatin1String("Save")) {
        SubSaveAttachment();
    } else if (key == QLatin1String("Reply")) {
        SubReply();
    }
}

void Mail::SubAddToHistory()
{
    const FlexGrid& list = *m_grid[0];
    core::ProgramVariables& g = core::app();
    g.gCurrentContactID = list.textMatrix(list.row(), 3).toLongLong();
    std::optional<QByteArray> body;
    try {
        body = MailStore(core::database())
                   .body(g.gCurrentUserID, list.textMatrix(list.row(), 1).toLongLong());
    } catch (const db::DbError&) {
    }
    if (!body) {
        // Nothing to note without the message.
        dialogs::msgBox(QStringLiteral("Error, not able to locate message!"));
        return;
    }
    const QString text = QString::fromUtf8(*body);
    m_txtMailBody->setPlainText(text);
    const QString note = QStringLiteral("Email received:") + list.textMatrix(list.row(), 0) +
                         QLatin1Char('\r') + text;
    auto* history =
        qobject_cast<contacts::ContactHistory*>(core::loadChild(QStringLiteral("ContactHistory")));
    if (!history)
        return;
    core::SubShowChildWindow(history, false, false);
    history->SubAddHistoryRecord(QString(), note);
    QTextCursor caret = history->memo()->textCursor();
    caret.setPosition(0);
    history->memo()->setTextCursor(caret);
}

} // namespace zarno::mail

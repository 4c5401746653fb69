#include "mail/SimpleMail.h"

#include "core/ContactHistoryEntry.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "mail/core/ContactLookup.h"
#include "mail/core/Uud.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FlexGrid.h"
#include "platform/FocusScroll.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarno::mail {

namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

int linesHigh(const QFrame* box, int lines)
{
    return box->fontMetrics().lineSpacing() * lines + 2 * box->frameWidth() + 8;
}

SimpleMail::SimpleMail(QWidget* parent)
    : ChildWindow(QStringLiteral("SimpleMail"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Quick mail"));
    resize(twips::toPixels(QSize(5200, 4400)));
    // Both pages scroll when the main window leaves the window less room
    // than they need, so that the status line and the buttons can always
    // be reached.
    auto* scroll = new FocusScrollArea(this);
    scroll->setObjectName(QStringLiteral("PagesScroll"));
    auto* outer = new QStackedWidget(scroll);
    outer->setObjectName(QStringLiteral("Pages"));
    scroll->setPage(outer);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(scroll);

    auto* mailPage = new QWidget(outer);
    outer->addWidget(mailPage);
    auto* layout = new QVBoxLayout(mailPage);
    m_toolbar = new Toolbar(mailPage);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->addButton(QStringLiteral("Send"), QStringLiteral("&Send mail"), 1);
    m_toolbar->button(1)->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    m_toolbar->addMenuEntry(1, QStringLiteral("&Add attachment"), QStringLiteral("Add"));
    m_toolbar->addMenuEntry(1, QStringLiteral("-"));
    m_toolbar->addMenuEntry(1, QStringLiteral("&Remove attachment"), QStringLiteral("Remove"));
    layout->addWidget(m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    connect(m_toolbar, &Toolbar::buttonDropDown, this, [this](int) { Toolbar_ButtonDropDown(); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });

    auto* fields = new QGridLayout;
    m_lblMail = new QLabel(mailPage);
    m_lblMail->setObjectName(QStringLiteral("LbLMail"));
    fields->addWidget(new QLabel(QStringLiteral("From:"), mailPage), 0, 0);
    fields->addWidget(m_lblMail, 0, 1);
    for (int i = 0; i < 2; ++i) {
        m_txtMail[i] = new QLineEdit(mailPage);
        m_txtMail[i]->setObjectName(QStringLiteral("TxtMail%1").arg(i));
        fields->addWidget(new QLabel(i == 0 ? QStringLiteral("To:") : QStringLiteral("Subj:"),
                                     mailPage),
                          i + 1, 0);
        fields->addWidget(m_txtMail[i], i + 1, 1);
    }
    layout->addLayout(fields);

    auto* switcher = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_optShow[i] = new QRadioButton(i == 0 ? QStringLiteral("Text") : QStringLiteral("Attachments"),
                                        mailPage);
        m_optShow[i]->setObjectName(QStringLiteral("OptShow%1").arg(i));
        switcher->addWidget(m_optShow[i]);
        connect(m_optShow[i], &QRadioButton::clicked, this, [this, i] { OptShow_Click(i); });
    }
    switcher->addStretch();
    layout->addLayout(switcher);

    m_rtfMailText = new QTextEdit(mailPage);
    m_rtfMailText->setObjectName(QStringLiteral("RTFMailText"));
    m_rtfMailText->setAcceptRichText(false);
    m_rtfMailText->setMinimumHeight(linesHigh(m_rtfMailText, 4));
    layout->addWidget(m_rtfMailText, 1);
    m_grid = new FlexGrid(mailPage);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setCols(1);
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    m_grid->setMinimumHeight(linesHigh(m_grid, 4));
    m_grid->hide();
    layout->addWidget(m_grid, 1);

    auto* statusLine = new QHBoxLayout;
    m_lblStatus = new QLabel(mailPage);
    m_lblStatus->setObjectName(QStringLiteral("LbLStatus"));
    m_logonProgress = new QProgressBar(mailPage);
    m_logonProgress->setObjectName(QStringLiteral("LogonProgress"));
    m_logonProgress->setRange(0, 180);
    m_logonProgress->setTextVisible(false);
    m_logonProgress->hide();
    statusLine->addWidget(m_lblStatus, 1);
    statusLine->addWidget(m_logonProgress);
    layout->addLayout(statusLine);
    m_optShow[0]->setChecked(true);

    buildFeedback();
    outer->addWidget(m_frmFeedback);
}

SimpleMail::~SimpleMail()
{
    m_winsock.abort();
    emptyWorkFolder();
}

QString SimpleMail::workFolder() const
{
    return core::tmpMailFolder() + QStringLiteral("/QuickMail");
}

QString SimpleMail::partFile(int row) const
{
    return workFolder() + QStringLiteral("/%1.txt").arg(row, 3, 10, QLatin1Char('0'));
}

void SimpleMail::emptyWorkFolder()
{
    QDir folder(workFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

void SimpleMail::Form_Load()
{
    core::ProgramVariables& g = core::app();
    if (g.gFeedbackMode) {
        prepareFeedback();
        g.gFeedbackMode = false;
    }
    core::SubCheckTmpMailFolder();
    QDir().mkpath(workFolder());
    QFile::setPermissions(workFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    emptyWorkFolder();
    m_grid->setRows(0);
    m_grid->setColWidthTwips(0, 4480);
    m_lblMail->setText(g.gUserEmail);
    m_txtMail[0]->setText(g.gMailToAddress);
    m_txtMail[1]->setFocus();
}

void SimpleMail::OptShow_Click(int index)
{
    if (index == 0) {
        m_grid->hide();
        m_rtfMailText->show();
    } else if (index == 1) {
        m_rtfMailText->hide();
        m_grid->show();
    }
}

void SimpleMail::Grid_MouseMove()
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(QStringLiteral("Drag files to be attached here"));
}

bool SimpleMail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!localFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            if (!files.isEmpty()) {
                drop->acceptProposedAction();
                addFiles(files);
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            Grid_MouseMove();
            break;
        default:
            break;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void SimpleMail::addFiles(const QStringList& paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& path : paths) {
        const int row = m_grid->rows();
        m_grid->setRows(row + 1);
        m_grid->setRow(row);
        m_grid->setTextMatrix(row, 0, path);
        const QString name = QFileInfo(path).fileName();
        if (Uud::EncodeFile(path, partFile(row), name) != 0)
            core::SubShowError(5544, QStringLiteral("Encoding error"),
                               QStringLiteral("Error during encoding of ") + name);
    }
    QApplication::restoreOverrideCursor();
}

bool SimpleMail::addAttachment(const QString& path, const QString& partName)
{
    const int row = m_grid->rows();
    m_grid->setRows(row + 1);
    m_grid->setRow(row);
    if (Uud::EncodeFile(path, partFile(row), partName) != 0)
        return false;
    m_grid->setTextMatrix(row, 0, partName);
    return true;
}

void SimpleMail::removeRow(int row)
{
    const int rows = m_grid->rows();
    if (row < 0 || row >= rows)
        return;
    // The later part files move down with their rows.
    QFile::remove(partFile(row));
    for (int r = row + 1; r < rows; ++r)
        QFile::rename(partFile(r), partFile(r - 1));
    if (rows >= 2)
        m_grid->removeRow(row);
    else
        m_grid->setRows(0);
}

void SimpleMail::Toolbar_ButtonDropDown()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f3f"), 1, 0);
    if (m_optShow[1]->isChecked()) {
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t"), 1, 0);
        if (m_grid->row() >= 0 && m_grid->rows() >= 1)
            core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("3t"), 1, 0);
    }
}

void SimpleMail::Toolbar_ButtonMenuClick(const QString& key)
{
    if (key == QLatin1String("Remove")) {
        removeRow(m_grid->row());
    } else if (key == QLatin1String("Add")) {
        const auto choice = dialogs::openFileDialog(this, QStringLiteral("Add attachment"),
                                                    {QStringLiteral("All files (*)")});
        if (choice)
            addFiles({choice->path});
    }
}

void SimpleMail::Toolbar_ButtonClick(const QString& key)
{
    if (key != QLatin1String("Send"))
        return;
    core::app().gMailSending = true;
    SubSendMail();
    core::app().gMailSending = false;
}

void SimpleMail::SubSetReply(const QString& toAddress, const QString& subject)
{
    m_txtMail[0]->setText(toAddress);
    m_txtMail[1]->setText(QStringLiteral("Re:") + subject);
    m_rtfMailText->setFocus();
}

void SimpleMail::setRecipient(const QString& toAddress)
{
    m_txtMail[toAddress.isEmpty() ? 0 : 1]->setFocus();
    m_txtMail[0]->setText(toAddress);
}

void SimpleMail::SubSetContactWindow(bool enable)
{
    const QString flag = enable ? QStringLiteral("t") : QStringLiteral("f");
    if (core::MainFrame* frame = core::MainFrame::instance()) {
        if (Toolbar* main = frame->toolbar()) {
            QString state;
            for (int b = 1; b <= 8 && b <= main->buttonCount(); ++b)
                state += QString::number(b) + flag;
            core::SubSetToolbarButtons(*main, state, 0, 0);
            if (enable)
                frame->disableUnavailable();
        }
        // The minute checks pause while a mail goes out.
        if (QTimer* timer = frame->mainTimer()) {
            if (!enable) {
                m_mainTimerPaused = timer->isActive();
                timer->stop();
            } else if (m_mainTimerPaused) {
                m_mainTimerPaused = false;
                timer->start();
            }
        }
    }
    if (core::app().gStretch) {
        if (QWidget* contacts = core::findChildWindow(QStringLiteral("Contacts"))) {
            for (const char* name : {"Grid", "DropList", "ContactSearchText", "Button"})
                if (auto* control = contacts->findChild<QWidget*>(QString::fromLatin1(name)))
                    control->setEnabled(enable);
        }
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1") + flag, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(m_txtMail[0]), static_cast<QWidget*>(m_txtMail[1]),
                       static_cast<QWidget*>(m_optShow[0]), static_cast<QWidget*>(m_optShow[1]),
                       static_cast<QWidget*>(m_rtfMailText)})
        w->setEnabled(enable);
}

qint64 SimpleMail::FromAddressID()
{
    try {
        return contactIdForAddress(core::database(), core::app().gCurrentUserID,
                                   m_txtMail[0]->text());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error searching contact database for email reference!"));
        return 0;
    }
}

bool SimpleMail::SubSendMail()
{
    core::ProgramVariables& g = core::app();
    m_logonProgress->setValue(0);
    m_logonProgress->show();
    // The send's status and its failures show however little room the
    // window has.
    if (auto* scroll = findChild<FocusScrollArea*>(QStringLiteral("PagesScroll"))) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        scroll->ensureWidgetVisible(m_lblStatus, 0, 0);
    }
    SubSetContactWindow(false);

    OutgoingMail mail;
    mail.senderName = g.gUserName;
    mail.senderAddress = m_lblMail->text();
    mail.recipient = m_txtMail[0]->text();
    mail.subject = m_txtMail[1]->text();
    mail.body = m_rtfMailText->toPlainText();
    mail.date = Clock::instance().now();
    for (int r = 0; r < m_grid->rows(); ++r)
        mail.partFiles << partFile(r);
    QStringList unreadable;
    const QByteArray message = composeMessage(mail, RandomDivider(), &unreadable);
    for (qsizetype i = 0; i < unreadable.size(); ++i)
        core::SubShowError(75, QStringLiteral("Path/File access error"),
                           QStringLiteral("Error exporting mail data!"));

    SmtpAccount account;
    account.host = g.gSMTPServer.trimmed();
    account.port = quint16(g.gSMTPPort > 0 && g.gSMTPPort <= 65535 ? g.gSMTPPort : 25);
    account.security = static_cast<Security>(g.gSMTPSecurity >= 0 && g.gSMTPSecurity <= 2
                                                 ? g.gSMTPSecurity
                                                 : 0);
    account.authenticate = g.gSMTPAuthentication;
    account.userNameBase64 = g.gSMTPUserName.toLatin1();
    account.passwordBase64 = g.gSMTPPassword.toLatin1();
    account.extraCaCertificates = m_extraCa;
    m_winsock.setTimeouts(m_replyMs, qMin(m_replyMs, 15000));

    QEventLoop wait;
    bool sent = false;
    QString error;
    QElapsedTimer started;
    started.start();
    QTimer tick;
    tick.setInterval(1000);
    connect(&tick, &QTimer::timeout, this, [&] {
        m_logonProgress->setValue(int(qMin<qint64>(180, started.elapsed() / 1000)));
    });
    const auto onStatus = connect(&m_winsock, &SmtpSession::status, m_lblStatus, &QLabel::setText);
    const auto onEnd = connect(&m_winsock, &SmtpSession::finished, this,
                               [&](bool ok, const QString& text) {
                                   sent = ok;
                                   error = text;
                                   wait.quit();
                               });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tick.start();
    m_winsock.start(account, mail.senderAddress, mail.recipient, message);
    if (m_winsock.isRunning())
        wait.exec();
    QApplication::restoreOverrideCursor();
    disconnect(onStatus);
    disconnect(onEnd);
    m_logonProgress->hide();
    SubSetContactWindow(true);
    if (!sent) {
        QApplication::beep();
        m_lblStatus->setText(error);
        return false;
    }
    m_lblStatus->setText(QString());

    const qint64 contact = FromAddressID();
    if (contact > 0) {
        g.gCurrentContactID = contact;
        const QString note = QStringLiteral("Email send to:\r\n") + mail.recipient +
                             QStringLiteral("\r\nat ") +
                             QLocale::c().toString(Clock::instance().now().time(),
                                                   QStringLiteral("hh:mm AP")) +
                             QStringLiteral("\r\nSubj: ") + mail.subject + QStringLiteral("\r\n\r\n") +
                             mail.body;
        core::SubAskContactHistory(QStringLiteral("Email"), note);
    }
    return true;
}

} // namespace zarno::mail

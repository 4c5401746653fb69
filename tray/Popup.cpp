#include "tray/Popup.h"

#include "tray/ClickLabel.h"
#include "tray/EventsLine.h"
#include "tray/LinkTexts.h"
#include "tray/PopupPictures.h"
#include "tray/PopupStore.h"
#include "tray/TrayIcon.h"

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Database.h"
#include "platform/DatabaseLock.h"
#include "platform/FlexGrid.h"
#include "platform/InstanceLock.h"
#include "platform/VbFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>

namespace zarno::tray {

namespace {

const QString kTrayTip = QStringLiteral("Quorvane");

} // namespace

PopupSetup PopupSetup::standard()
{
    return {DataFolder::path(), QCoreApplication::applicationDirPath(),
            [](const QString& program, const QStringList& arguments) {
                return QProcess::startDetached(program, arguments);
            }};
}

Popup::Popup(PopupSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_setup(std::move(setup)), m_link(QStringLiteral("Popup|Popup"), QStringLiteral("DDELink"))
{
    setObjectName(QStringLiteral("Popup"));
    setWindowTitle(kTrayTip);
    // A notice slides in beside whatever the user is doing without taking
    // the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_twips = QRect(0, 0, 4095, 1755);
    buildForm();

    m_trayMenu.setObjectName(QStringLiteral("TrayMenu"));
    QAction* close = m_trayMenu.addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("MenuItem0"));
    connect(close, &QAction::triggered, this, [this] { MenuItem_Click(0); });

    m_timer.setObjectName(QStringLiteral("Timer"));
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Popup::Timer_Timer);
    connect(&m_link, &DdeServer::textChanged, this, &Popup::DDELink_Change);
    connectMailCheck();
}

Popup::~Popup()
{
    // What arrived whole stays stored.
    abandonMailCheck();
}

bool Popup::Form_Load()
{
    // One copy per data folder. The folder is never made here: its
    // absence tells the main program that the installation is new.
    if (QFileInfo(m_setup.dataFolder).isDir()) {
        m_instance =
            std::make_unique<InstanceLock>(m_setup.dataFolder + QStringLiteral("/popup.lock"));
        if (!m_instance->tryLock())
            return false;
    }
    // The link box exists from the start: the main program pokes the user
    // into it as soon as it answers.
    if (!m_link.listen(linkEndpoint(m_setup.dataFolder)))
        qWarning("popup: the link does not listen: %s", qPrintable(m_link.errorString()));

    m_timer.stop();
    hide();
    SubAddTrayIcon();
    m_helpFile = m_setup.programFolder + QStringLiteral("/ZARNO.hlp");

    // Below the screen's bottom edge, then raised (still hidden) to where
    // the slides bring it.
    const QSize screen = screenTwips();
    m_twips = QRect(rightAlignedLeft(screen.width(), m_twips.width()), screen.height(),
                    m_twips.width(), m_twips.height());
    setWindowWidth(m_twips.width());
    m_savedWidth = m_twips.width();
    m_savedHeight = m_twips.height();
    setTop(shownTop(screen.height(), m_twips.height()));

    writeLink(kDdeReady);

    // Ticks half-way through the second, so that timer jitter never makes
    // the tick at second 0 fall into second 59 or 1.
    const int msec = Clock::instance().now().time().msec();
    QTimer::singleShot((1500 - msec) % 1000, this, [this] {
        if (!m_ended)
            m_timer.start();
    });
    return true;
}

// ------------------------------------------------------------- tray icon

void Popup::SubAddTrayIcon()
{
    if (!m_trayIcon) {
        m_trayIcon = TrayIcon::create(trayPicture(), kTrayTip, &m_trayMenu);
        connect(m_trayIcon.get(), &TrayIcon::mouseMessage, this, &Popup::TRAYICON_MouseMove);
        connect(m_trayIcon.get(), &TrayIcon::closeRequested, this, [this] { MenuItem_Click(0); });
    }
    m_trayIcon->add();
}

void Popup::SubRemoveTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->remove();
}

bool Popup::isTrayIconAdded() const
{
    return m_trayIcon && m_trayIcon->isAdded();
}

void Popup::TRAYICON_MouseMove(int message, const QPoint& globalPos)
{
    if (message == TrayIcon::LeftButtonDown) {
        if (isVisible() && !m_slidingDown)
            slideDown();
        else
            slideUp();
    } else if (message == TrayIcon::RightButtonDown) {
        m_trayMenu.popup(globalPos);
    }
}

void Popup::MenuItem_Click(int index)
{
    if (index != 0)
        return;
    // The main program is not told.
    SubRemoveTrayIcon();
    QCoreApplication::processEvents();
    endProgram(0);
}

void Popup::endProgram(int exitCode)
{
    m_ended = true;
    m_timer.stop();
    Q_EMIT programEnded(exitCode);
}

// ----------------------------------------------------------- error panel

void Popup::SubShowErrorPanel(int number, const QString& description, const QString& message)
{
    m_errorVal[0]->setText(vb::str(number));
    m_errorVal[1]->setText(description);
    m_errorVal[2]->setText(message);
    m_errorPanel->show();
    m_errorPanel->raise();
    // Where no one sees the panel before the program ends, the log still
    // tells why.
    qWarning("popup: %s (%d %s)", qPrintable(message), number, qPrintable(description));
}

void Popup::BtnHideError_Click()
{
    m_errorPanel->hide();
}

// ------------------------------------------------------------------ link

// The change handler runs for our own writes too; the busy flag tells it
// to leave those alone (the ready text would otherwise read as "quit").
void Popup::writeLink(const QString& text)
{
    m_link.setBusy(true);
    m_link.setText(text);
    m_link.setBusy(false);
}

void Popup::DDELink_Change(const QString& text)
{
    if (m_link.isBusy() || m_ended)
        return;
    const LinkMessage message = parseLinkText(text);
    switch (message.kind) {
    case LinkMessage::Kind::Quit:
        SubRemoveTrayIcon();
        endProgram(0);
        return;
    case LinkMessage::Kind::MainClosed:
        m_mainClosed = true;
        return;
    case LinkMessage::Kind::Ignored:
        return;
    case LinkMessage::Kind::UserId:
        break;
    }
    // The main program sends the same user again whenever something is
    // due: what that user has already seen stays seen.
    if (message.userId != m_state.gCurrentUserID)
        resetForUser(message.userId);
    m_mainClosed = false;
    SubGetUser();
    if (m_ended)
        return;
    SubGetTasks();
    SubGetEvents();
    SubGetAnniversary();
    SubLoadContacts();
    // Another user's check was abandoned above; the same user's goes on.
    SubCheckNewMail(false);
}

// Nothing of the previous user may show or count for the next one.
void Popup::resetForUser(qint32 userID)
{
    abandonMailCheck();
    m_listing = mail::ContactMatch();
    m_state = TrayState{};
    m_state.gCurrentUserID = userID;
    m_nextEventDate.clear();
    m_nextEventRow = 0;
    m_mailSeconds = 0;
    setDesignCaptions();
    for (QLabel* image : m_noticeImage)
        image->hide();
    m_notification->hide();
}

void Popup::LbLInfo_Click(int index)
{
    writeLink(index == 0 ? eventsRequest(m_nextEventDate, m_nextEventRow) : windowRequest(index));
    if (m_mainClosed) {
        // Nobody is linked to hear the request: it goes on the main
        // program's command line.
        if (m_setup.startProgram)
            m_setup.startProgram(m_setup.programFolder + QStringLiteral("/ZARNO"), {m_link.text()});
        m_mainClosed = false;
    }
}

void Popup::Grid_DblClick(int index)
{
    if (index != 0)
        return;
    FlexGrid* events = m_grid[0];
    const int row = events->row();
    if (row < 0 || row >= events->rows())
        return;
    const NextEvent next = nextEventOfRow(events->textMatrix(row, 1), events->textMatrix(row, 3));
    writeLink(eventsRequest(next.date, next.row));
}

} // namespace zarno::tray

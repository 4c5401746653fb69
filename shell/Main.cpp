#include "shell/Main.h"

#include "core/BrowserPanel.h"
#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/Logon.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/ReminderCheck.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/TrayLink.h"
#include "core/WindowCalls.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/DdeLink.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/HotKey.h"
#include "platform/InstanceLock.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "shell/MainRules.h"
#include "shell/MainToolbar.h"
#include "shell/MaintenanceLaunch.h"
#include "shell/ProgramCommands.h"
#include "shell/StartUser.h"
#include "shell/User.h"
#include "shell/UserPrefs.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace zarno::shell {

namespace {

// The list window each main toolbar button opens.
QString buttonWindow(const QString& key)
{
    static const QMap<QString, QString> windows{
        {QStringLiteral("Calendar"), QStringLiteral("Calendar")},
        {QStringLiteral("Launcher"), QStringLiteral("Launch")},
        {QStringLiteral("Tasks"), QStringLiteral("Tasks")},
        {QStringLiteral("Contacts"), QStringLiteral("Contacts")},
        {QStringLiteral("Mail"), QStringLiteral("Mail")},
        {QStringLiteral("Anniversary"), QStringLiteral("Anniversary")},
        {QStringLiteral("Passwords"), QStringLiteral("Passwords")}};
    return windows.value(key);
}

// The radius of the window's rounded corners, in pixels.
constexpr int kCornerRadius = 10;

QLabel* addPanel(QStatusBar* bar, const QString& key, int stretch)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(key);
    if (stretch)
        bar->addWidget(panel, stretch);
    else
        bar->addPermanentWidget(panel);
    return panel;
}

} // namespace

Main::Main(std::unique_ptr<HotKey> hotKey, QWidget* parent)
    : QMainWindow(parent), m_hotKey(hotKey ? std::move(hotKey) : HotKey::createDefault())
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quorvane NVX"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    // The panels sit along the bottom of the client area, under the child
    // windows.
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_mdiArea->setMinimumSize(1, 1);
    m_browserPanel = new QWidget(central);
    m_browserPanel->setObjectName(QStringLiteral("BrowserPanel"));
    m_browserPanel->hide();
    m_wordPanel = new QWidget(central);
    m_wordPanel->setObjectName(QStringLiteral("WordPanel"));
    m_wordPanel->hide();
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(m_browserPanel, 1);
    layout->addWidget(m_wordPanel, 1);
    central->setMinimumSize(1, 1);
    setCentralWidget(central);

    buildToolbar();
    buildStatusBar();

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Main::Timer_Timer);
    connect(m_hotKey.get(), &HotKey::activated, this, &Main::bringToFront);

    connect(&core::trayLinkBox(), &DdeClient::textChanged, this, &Main::DDELink_Change);

    core::MainFrame::setInstance(this);
    WindowRegistry::instance().add(this);
    WindowRegistry::instance().registerFactory(QStringLiteral("User"), [] { return new User; });
    registerMaintenanceCommands();
    registerUserPrefs();
    registerProgramCommands();

    // F1 is help wherever the focus is in the program, as the status bar
    // says.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("HelpKey"));
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this,
            [] { core::runMenuCommand(QStringLiteral("Help")); });
}

Main::~Main()
{
    if (core::MainFrame::instance() == this)
        core::MainFrame::setInstance(nullptr);
}

void Main::buildToolbar()
{
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    buildMainToolbar(*m_toolbar);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &Toolbar::buttonClicked, this, &Main::Toolbar_ButtonClick);
    connect(m_toolbar, &Toolbar::buttonDropDown, this, &Main::Toolbar_ButtonDropDown);
    connect(m_toolbar, &Toolbar::mouseMoved, this, &Main::Toolbar_MouseMove);
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this, &Main::Toolbar_ButtonMenuClick);
}

void Main::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    addPanel(bar, QStringLiteral("Msg"), 1);
    // Shown only while the browser shows a secure page.
    addPanel(bar, QStringLiteral("Secure"), 0)->hide();
    addPanel(bar, QStringLiteral("Time"), 0);
    addPanel(bar, QStringLiteral("Date"), 0);
    bar->installEventFilter(this);
    for (QLabel* panel : bar->findChildren<QLabel*>()) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    bar->setMouseTracking(true);
    // A slim bar: the short layout leaves the child windows all the rest.
    QFont panelFont = bar->font();
    panelFont.setPixelSize(10);
    bar->setFont(panelFont);
    // One line of the panels' text and the room the bar keeps around it.
    const int around =
        bar->sizeHint().height() - statusPanel(QStringLiteral("Msg"))->sizeHint().height();
    bar->setFixedHeight(around + QFontMetrics(panelFont).height());
    // The panels at either end keep clear of the rounded bottom corners.
    bar->setContentsMargins(kCornerRadius / 2, 0, kCornerRadius / 2, 0);
}

QLabel* Main::statusPanel(const QString& key) const
{
    return statusBar()->findChild<QLabel*>(key);
}

void Main::setStatusMessage(const QString& text)
{
    statusPanel(QStringLiteral("Msg"))->setText(text);
}

bool Main::MDIForm_Load()
{
    auto& g = core::app();
    g.gTwipsPerPixelX = twips::perPixelX(screen());
    g.gTwipsPerPixelY = twips::perPixelY(screen());
    const QStringList args = QCoreApplication::arguments().mid(1);
    g.gCommandLine = args.join(QLatin1Char(' '));
    g.gPasswordAccepted = false;

    // Every file of the program is its user's alone from the moment it is
    // made.
    ::umask(077);
    // A folder that cannot be made, or one that holds neither a database
    // nor an unfinished creation, cannot be opened: the marker is looked
    // for first, since it goes only once the database is in place.
    const QString marker = DataFolder::creationMarkerPath();
    if (!DataFolder::prepare() ||
        (!QFileInfo::exists(marker) && !QFileInfo::exists(DataFolder::databasePath()))) {
        core::SubShowOpenFailure();
        core::SubCloseAllWindows();
        endProgram(1);
        return false;
    }
    // One ZARNO per data folder.
    m_instanceLock =
        std::make_unique<InstanceLock>(DataFolder::filePath(QStringLiteral("ZARNO.lock")));
    if (!m_instanceLock->tryLock()) {
        dialogs::msgBox(QStringLiteral("The ZARNO application is already running!"),
                        dialogs::vbInformation, QStringLiteral("ZARNO"));
        core::SubCloseAllWindows();
        endProgram(1);
        return false;
    }
    // Decided under the lock: the start that holds it finishes a creation
    // that an earlier or a simultaneous start left unfinished.
    const bool firstRun =
        QFileInfo::exists(marker) && !QFileInfo::exists(DataFolder::databasePath());

    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f3f4f5f6f7f8f"), 0, 0);
    g.gPlannerDate.reset();

    const QSize screenTwips = twips::screenSize(screen());
    const QSize frame = frameSizeTwips();
    setFrameTopLeftTwips(screenTwips.width() / 2 - frame.width() / 2,
                         screenTwips.height() / 2 - frame.height() / 2);

    statusBar()->setEnabled(false);
    m_helpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/ZARNO.hlp");

    if (!m_hotKey->registerShiftEnter()) {
        dialogs::msgBox(
            QStringLiteral("The hotkey [Shift + Enter] can't be used on this computer!"),
            dialogs::vbOKOnly, QStringLiteral("Error"));
    }

    if (!core::SubOpenDatabase(firstRun)) {
        endProgram(1);
        return false;
    }
    QFile::remove(marker);

    show();
    QCoreApplication::processEvents();
    m_timer.start();

    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t"), 0, 0);

    auto* logon = qobject_cast<User*>(core::loadChild(QStringLiteral("User")));
    if (logon && logon->listing()->count() == 1 && g.gCurrentUserID == 0) {
        logon->selectIndex(0);
        SubStartUser();
        if (core::programEnding()) {
            endProgram(core::programExitCode());
            return false;
        }
    } else if (logon) {
        logon->showLogon();
    }

    CheckEvents();
    // A close that came while start-up waited on the tray program ended
    // the program before its event loop ran; the end still holds.
    return !core::programEnding();
}

void Main::endProgram(int code)
{
    m_exitCode = code;
    m_timer.stop();
    m_closing = true;
    core::EndProgram(code);
}

void Main::showLogonWindow()
{
    if (auto* logon = qobject_cast<User*>(core::loadChild(QStringLiteral("User"))))
        logon->showLogon();
}

void Main::Toolbar_ButtonClick(int button)
{
    const QString key = m_toolbar->buttonKey(button);
    if (key == QLatin1String("Users")) {
        if (!core::userMayLeave())
            return;
        // Only a shown panel has a second-window layout to leave: without
        // one, leaving it would move the window to a position never saved.
        const bool panelShown = panelsVisible();
        hidePanels();
        if (core::app().gWindow2 && panelShown)
            core::SubEnd2ndWindow();
        core::app().gWindow2 = false;
        core::SubCloseAllWindows();
        showLogonWindow();
        return;
    }
    const QString window = buttonWindow(key);
    if (!window.isEmpty())
        core::SubShowChildWindow(core::loadChild(window), false, false);
}

void Main::Toolbar_ButtonDropDown(int button)
{
    const auto& g = core::app();
    DropDownContext context;
    context.currentUserId = g.gCurrentUserID;
    context.usePassword = g.gUsePassword;
    context.passwordAccepted = g.gPasswordAccepted;
    context.selectedEventIndex = g.gSelectedEventIndex;
    const core::PlannerMenuState planner = core::plannerMenuState();
    context.plannerShown = planner.plannerShown;
    context.dayGridHasRow = planner.dayGridHasRow;
    context.selectedEventTaskLink = planner.selectedTaskLink;
    context.browserVisible = m_browserPanel->isVisible();
    context.launcherLoaded = core::FormIsLoaded(QStringLiteral("Launch"));
    context.launchGroupRow = g.gLaunchGroupRow;
    context.launchGroupName = g.gLaunchGroupName;
    if (QMdiSubWindow* active = m_mdiArea->activeSubWindow()) {
        if (active->widget())
            context.activeWindow = active->widget()->objectName();
        // A list window's own grid is the one named "Grid".
        if (auto* grid = active->widget()
                             ? active->widget()->findChild<FlexGrid*>(QStringLiteral("Grid"))
                             : nullptr) {
            context.gridRow = grid->row();
            context.gridRows = grid->rows();
        }
    }
    if (const std::optional<core::ListGridState> grid = core::listGridState(context.activeWindow)) {
        context.gridRow = grid->row;
        context.gridRows = grid->rows;
    }
    applyDropDown(*m_toolbar, button, dropDownSteps(m_toolbar->buttonKey(button), context));
    disableUnavailable();
}

void Main::Toolbar_MouseMove()
{
    setStatusMessage(kToolbarHint);
}

void Main::Toolbar_ButtonMenuClick(int /*button*/, QAction* entry)
{
    core::runMenuCommand(Toolbar::entryKey(entry));
}

void Main::disableUnavailable()
{
    auto& registry = WindowRegistry::instance();
    zarno::shell::disableUnavailable(
        *m_toolbar,
        [this, &registry](int button) {
            const QString key = m_toolbar->buttonKey(button);
            // A button whose window is not built yet still opens its menu
            // when an entry of it has a command.
            return key == QLatin1String("Users") || registry.hasFactory(buttonWindow(key)) ||
                   menuHasCommand(button);
        },
        [](const QString& entry) { return core::hasMenuCommand(entry); });
}

bool Main::menuHasCommand(int button) const
{
    for (int e = 1; e <= m_toolbar->menuEntryCount(button); ++e) {
        if (core::hasMenuCommand(Toolbar::entryKey(m_toolbar->menuEntry(button, e))))
            return true;
    }
    return false;
}

DdeClient* Main::ddeLink() const
{
    return &core::trayLinkBox();
}

void Main::handleLinkRequest(const QString& request)
{
    // Written into the link's box, the request takes the road of one that
    // came over the link.
    core::trayLinkBox().setText(request);
}

void Main::DDELink_Change()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        showNormal();
    const core::LinkRequest request = core::parseLinkRequest(core::trayLinkBox().text());
    switch (request.kind) {
    case core::LinkRequest::OpenEvents:
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Calendar")), false, false);
        if (request.date)
            core::openPlannerAt(*request.date, request.row);
        break;
    case core::LinkRequest::OpenTasks:
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Tasks")), false, false);
        break;
    case core::LinkRequest::OpenMail:
        // The mailbox opens with a mail check where the mail subsystem is in.
        if (!core::runMenuCommand(QStringLiteral("Check mail")))
            core::SubShowChildWindow(core::loadChild(QStringLiteral("Mail")), false, false);
        break;
    case core::LinkRequest::OpenAnniversaries:
        core::SubShowChildWindow(core::loadChild(QStringLiteral("Anniversary")), false, false);
        break;
    case core::LinkRequest::None:
        break;
    }
}

void Main::closeEvent(QCloseEvent* event)
{
    // Work the user wanted kept and that could not be kept holds the window.
    if (!m_closing && !core::userMayLeave()) {
        event->ignore();
        return;
    }
    MDIForm_QueryUnload();
    event->accept();
}

void Main::MDIForm_QueryUnload()
{
    m_closing = true;
    clearMask();
    core::SubCheckForInfoPanel();
    core::SubCloseAllWindows();
    endProgram(0);
}

QSize Main::frameSizeTwips() const
{
    const int width = isVisible() ? frameGeometry().width() : this->width();
    return {width * core::app().gTwipsPerPixelX, height() * core::app().gTwipsPerPixelY};
}

QPoint Main::frameTopLeftTwips() const
{
    const QPoint p = isVisible() ? frameGeometry().topLeft() : pos();
    return {p.x() * core::app().gTwipsPerPixelX, p.y() * core::app().gTwipsPerPixelY};
}

void Main::setFrameTopLeftTwips(int left, int top)
{
    move(left / core::app().gTwipsPerPixelX, top / core::app().gTwipsPerPixelY);
}

int Main::decorationHeightTwips() const
{
    return isVisible() ? (frameGeometry().height() - height()) * core::app().gTwipsPerPixelY : 0;
}

void Main::setFrameSizeTwips(int width, int height)
{
    // The width is of the whole window, its borders included; the title bar
    // comes on top of the height.
    const int borders = isVisible() ? frameGeometry().width() - this->width() : 0;
    const QSize inner(width / core::app().gTwipsPerPixelX - borders,
                      height / core::app().gTwipsPerPixelY);
    if (inner != size())
        resize(inner.expandedTo(QSize(1, 1)));
}

void Main::setTopmost(bool topmost)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = isVisible();
    // A new flag makes a new native window, which a window manager would
    // place afresh: it comes back where the user had it.
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        move(at);
        show();
    }
}

bool Main::panelsVisible() const
{
    return m_browserPanel->isVisible() || m_wordPanel->isVisible();
}

void Main::setStatusBarEnabled(bool enabled)
{
    statusBar()->setEnabled(enabled);
}

void Main::hidePanels()
{
    m_browserPanel->hide();
    m_wordPanel->hide();
}

void Main::setPanelHeightsTwips(int height)
{
    const int pixels = std::max(1, height / core::app().gTwipsPerPixelY);
    for (QWidget* panel : {m_browserPanel, m_wordPanel})
        panel->resize(panel->width(), pixels);
}

void Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

// The window manager adds its frame only once the window is shown, and may
// report it with a move rather than a resize: the size rule counts the frame,
// so it runs again then.
void Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    MDIForm_Resize();
}

void Main::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    MDIForm_Resize();
}

void Main::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
}

void Main::MDIForm_Resize()
{
    if (m_inResize)
        return;
    m_inResize = true;
    auto& g = core::app();
    g.gTwipsPerPixelX = twips::perPixelX(screen());
    g.gTwipsPerPixelY = twips::perPixelY(screen());

    FrameSizeInput in;
    in.maximized = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    in.minimized = windowState() & Qt::WindowMinimized;
    in.panelCase = g.gMain2ndMode || m_browserPanel->isVisible() || m_wordPanel->isVisible();
    in.stretch = g.gStretch;
    in.window2 = g.gWindow2;
    in.currentTwips = frameSizeTwips();
    in.workAreaHeightTwips = workAreaTwips().height();
    const FrameSizeResult out = frameSizeRule(in);
    if (out.restoreNormal)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    if (out.sizeTwips)
        setFrameSizeTwips(out.sizeTwips->width(), out.sizeTwips->height());
    // The shape follows the size the rule gave, not the one it found.
    applyRoundedShape();
    // The panels lay themselves out inside the central area.
    if (m_browserPanel->isVisible())
        core::browserPanelFormat();
    m_inResize = false;
}

void Main::applyRoundedShape()
{
    if (m_closing || size() == m_shapeSize)
        return;
    m_shapeSize = size();
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size()), kCornerRadius, kCornerRadius);
    painter.end();
    setMask(shape);
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    const bool onStatusBar =
        watched == statusBar() || (watched && watched->parent() == statusBar());
    if (onStatusBar && statusBar()->isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Taken here: a press on a panel would otherwise reach the bar
            // too and switch the layout back.
            StatusBar_MouseDown(static_cast<QMouseEvent*>(event)->button());
            return true;
        }
        if (event->type() == QEvent::MouseMove)
            StatusBar_MouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::StatusBar_MouseDown(Qt::MouseButton button)
{
    if (m_browserPanel->isVisible() || m_wordPanel->isVisible()) {
        dialogs::beep();
        return;
    }
    auto& g = core::app();
    if (button == Qt::LeftButton)
        g.gStretch = !g.gStretch;
    else if (button == Qt::RightButton)
        g.gWindow2 = !g.gWindow2;
    // Reopening the second window lays every window out by the new setting.
    core::SubShowWindow2();
}

void Main::StatusBar_MouseMove()
{
    if (!m_browserPanel->isVisible() && !m_wordPanel->isVisible())
        setStatusMessage(QStringLiteral("Left click = stretch, Right click = 2nd window"));
}

void Main::Timer_Timer()
{
    const Clock& clock = Clock::instance();
    setWindowTitle(uptimeCaption(clock.uptimeMs()));
    const QDateTime now = clock.now();
    statusPanel(QStringLiteral("Time"))->setText(now.toString(QStringLiteral("h:mm AP")));
    statusPanel(QStringLiteral("Date"))->setText(now.toString(QStringLiteral("M/d/yyyy")));
    CheckEvents();
    if (++m_tickCount >= 6) {
        m_tickCount = 0;
        setStatusMessage(QString());
    }
}

void Main::CheckEvents()
{
    // Start-up and every tick ask; the check runs once in every minute, also
    // when a late tick misses its second 0.
    core::ReminderCheckCalls calls;
    calls.eventsDue = core::eventNoticeQuery();
    calls.anniversariesDue = core::anniversaryNoticeQuery();
    calls.poke = [](const QString& text) {
        return core::pokeTray(text);
    };
    calls.startPopup = [](qint64 user) {
        core::startPopupProgram(user);
    };
    calls.waitForTray = [] {
        // A close that came during the wait has told the tray already.
        return core::waitForTrayLink() && !core::programEnding();
    };
    calls.processEvents = [] {
        QCoreApplication::processEvents();
    };
    calls.linkForReceiving = [] {
        core::linkForReceiving();
    };
    core::runReminderCheck(m_minuteWatch.newMinute(Clock::instance().now()),
                           core::app().gCurrentUserID, calls);
}

void Main::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

} // namespace zarno::shell

#include "documents/WebPanel.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "documents/PanelParts.h"
#include "documents/WebRules.h"
#include "documents/WebStore.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WebView.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zarno::documents {

namespace {

WebPanel* g_panel = nullptr;

// Heights and tops of the panel's rows, in twips.
constexpr int kAddressRowTwips = 400;
constexpr int kToolFrameWidthTwips = 4200;

QLabel* statusPanel(const QString& key)
{
    core::MainFrame* frame = core::MainFrame::instance();
    if (!frame)
        return nullptr;
    auto* window = qobject_cast<QMainWindow*>(frame->widget());
    return window ? window->statusBar()->findChild<QLabel*>(key) : nullptr;
}

void setMessage(const QString& text)
{
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setStatusMessage(text);
}

} // namespace

WebPanel::WebPanel(QWidget* area, HoldToDrag& dragTimer) : QWidget(area), m_drag(dragTimer)
{
    setObjectName(QStringLiteral("WebPanelContents"));
    fillArea(this, area);

    m_cmbUrl = new AddressBox(this);
    m_cmbUrl->setObjectName(QStringLiteral("CmbURL"));
    m_cmbUrl->setEditable(true);
    m_cmbUrl->setInsertPolicy(QComboBox::NoInsert);
    m_cmbUrl->aboutToDropDown = [this] {
        CmbURL_DropDown();
    };

    m_webToolFrame = new QFrame(this);
    m_webToolFrame->setObjectName(QStringLiteral("WebToolFrame"));
    auto* frameLayout = new QVBoxLayout(m_webToolFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_webToolbar = new Toolbar(m_webToolFrame);
    m_webToolbar->setObjectName(QStringLiteral("WebToolbar"));
    m_webToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_webToolbar->setIconSize(QSize(16, 16));
    frameLayout->addWidget(m_webToolbar);
    buildToolbar();

    m_web = createWebView(this);
    m_web->setObjectName(QStringLiteral("Web"));

    const PanelList list = buildPanelList(
        this, {QStringLiteral("FavGrid"), QStringLiteral("TxtWeb"), QStringLiteral("RowMarker1")},
        webTables(),
        GroupedListMessages{QStringLiteral("Error loading Web groups!"),
                            QStringLiteral("Error accessing group name!"),
                            QStringLiteral("Error loading Web list!"),
                            QStringLiteral("Error while grouping Web addresses!"),
                            QStringLiteral("Error accessing Web list!"),
                            QStringLiteral("Error loading Web list!"),
                            QStringLiteral("Error obtaining ducument group information!"),
                            QStringLiteral("Error locating Web document group id!"),
                            QStringLiteral("Error updating Web group settings"),
                            QStringLiteral("Error loading Web group properties!"),
                            QStringLiteral("Error updating Web group properties!")},
        m_drag, m_dragStarter);
    m_favGrid = list.grid;
    m_txtWeb = list.nameBox;
    m_rowMarker = list.marker;
    m_links = list.list;
    m_dragList = list.dragList;
    m_favGrid->hide();
    connectHandlers();
    resize(area ? area->size() : QSize(800, 400));
}

WebPanel::~WebPanel()
{
    if (g_panel == this)
        g_panel = nullptr;
}

WebPanel* WebPanel::instance()
{
    return g_panel;
}

void WebPanel::setInstance(WebPanel* panel)
{
    g_panel = panel;
}

void WebPanel::connectHandlers()
{
    connect(m_cmbUrl, &QComboBox::activated, this, [this](int) { CmbURL_Click(); });
    // Enter is the box's own: taken before the box would also report it as a
    // chosen entry. Typed keys reach the box, which hands them to its line
    // edit without an event; keys sent to the line edit go there.
    m_cmbUrl->installEventFilter(this);
    m_cmbUrl->lineEdit()->installEventFilter(this);
    connect(m_web, &WebView::documentComplete, this, &WebPanel::Web_DocumentComplete);
    connect(m_web, &WebView::secureLockChanged, this, &WebPanel::Web_SetSecureLockIcon);
    connect(m_web, &WebView::statusTextChanged, this, &WebPanel::Web_StatusTextChange);
    connect(m_webToolbar, &Toolbar::buttonClicked, this, &WebPanel::WebToolbar_ButtonClick);
    connect(m_webToolbar, &Toolbar::buttonDropDown, this, &WebPanel::WebToolbar_ButtonDropDown);
    connect(m_webToolbar, &Toolbar::buttonMenuClicked, this, &WebPanel::WebToolbar_ButtonMenuClick);
    connect(m_favGrid, &FlexGrid::selChange, this, &WebPanel::FavGrid_SelChange);
    connect(m_favGrid, &FlexGrid::scrolled, this, &WebPanel::FavGrid_Scroll);
    connect(m_favGrid, &ListGrid::clicked, this, &WebPanel::FavGrid_Click);
    connect(m_favGrid, &ListGrid::doubleClicked, this, &WebPanel::FavGrid_DblClick);
    connect(m_favGrid, &ListGrid::mouseDown, this, &WebPanel::FavGrid_MouseDown);
    connect(m_favGrid, &ListGrid::mouseUp, this, [this](Qt::MouseButton) { FavGrid_MouseUp(); });
    connect(m_favGrid, &ListGrid::mouseMoved, this, &WebPanel::FavGrid_MouseMove);
    connect(m_favGrid, &ListGrid::dragOver, this, &WebPanel::FavGrid_DragOver);
    connect(m_favGrid, &ListGrid::dragDrop, this, &WebPanel::FavGrid_DragDrop);
    connect(m_txtWeb, &QLineEdit::returnPressed, this, [this] { TxtWeb_KeyPress(13); });
    m_txtWeb->installEventFilter(this);
}

bool WebPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_cmbUrl || watched == m_cmbUrl->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmbURL_KeyPress(13);
            return true;
        }
    }
    if (watched == m_txtWeb && event->type() == QEvent::FocusOut)
        TxtWeb_LostFocus(static_cast<QFocusEvent*>(event)->reason());
    else if (event->type() == QEvent::MouseButtonPress &&
             (watched == m_webToolbar || watched->parent() == m_webToolbar))
        WebToolbar_MouseDown();
    return QWidget::eventFilter(watched, event);
}

void WebPanel::useProfileOfCurrentUser()
{
    const qint64 user = core::app().gCurrentUserID;
    const QString folder =
        user > 0 ? DataFolder::filePath(QStringLiteral("web/%1").arg(user)) : QString();
    if (m_web->profileFolder() != folder)
        m_web->openProfile(folder);
}

void WebPanel::openPanel()
{
    core::MainFrame* frame = core::MainFrame::instance();
    QWidget* area = parentWidget();
    if (!frame || !area || area->isVisible())
        return;
    auto& g = core::app();
    QWidget* wordPanel = frame->widget()->findChild<QWidget*>(QStringLiteral("WordPanel"));
    if (wordPanel && wordPanel->isVisible())
        wordPanel->hide();
    else
        core::SubEnter2ndWindow();
    core::SubPlaceMainWindow();
    useProfileOfCurrentUser();
    m_web->show();
    area->show();
    SubFormatBrowser();
    if (m_lastUrl.isEmpty())
        m_web->goHome();
    g.gMain2ndMode = false;
}

void WebPanel::clearForLogout()
{
    showList(false);
    m_links->clear();
    m_cmbUrl->clear();
    m_cmbUrl->setEditText(QString());
    m_lastUrl.clear();
    m_launched.clear();
    m_currentWebId = 0;
    m_webDragId = 0;
    m_drag.release();
    m_web->openProfile(QString());
    Web_SetSecureLockIcon(WebView::NotSecure);
}

void WebPanel::navigateTo(const QString& address)
{
    m_cmbUrl->setEditText(address);
    m_launched.clear();
    m_web->navigate(address);
}

void WebPanel::CmbURL_Click()
{
    m_web->navigate(m_cmbUrl->currentText());
}

void WebPanel::CmbURL_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        m_web->navigate(m_cmbUrl->currentText());
}

void WebPanel::CmbURL_DropDown()
{
    const qint64 user = core::app().gCurrentUserID;
    if (user == 0)
        return;
    const QString kept = m_cmbUrl->currentText();
    m_cmbUrl->clear();
    m_cmbUrl->setEditText(kept);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        QString root = QUrl::fromLocalFile(volume.rootPath()).toString();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        m_cmbUrl->addItem(root);
    }
    try {
        m_cmbUrl->addItems(WebStore(core::database()).history(user));
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing URL history!"));
    }
    m_cmbUrl->setEditText(kept);
}

void WebPanel::Web_DocumentComplete(const QString& address)
{
    m_cmbUrl->setEditText(address);
    m_lastUrl = address;
    m_launched.clear();
    SubSaveURL();
    if (m_favGrid->isVisible() && !m_txtWeb->isVisible())
        m_favGrid->setFocus();
}

void WebPanel::Web_SetSecureLockIcon(int state)
{
    QLabel* secure = statusPanel(QStringLiteral("Secure"));
    if (!secure)
        return;
    if (state == WebView::NotSecure)
        secure->hide();
    else if (state == WebView::Secure) {
        secure->setText(QStringLiteral("Secure"));
        secure->show();
    }
}

void WebPanel::Web_StatusTextChange(const QString& text)
{
    setMessage(text);
}

void WebPanel::SubSaveURL()
{
    const qint64 user = core::app().gCurrentUserID;
    const QString address = m_cmbUrl->currentText();
    if (user == 0 || address.trimmed().isEmpty())
        return;
    const QString root = siteRoot(address);
    if (root.isEmpty())
        return;
    try {
        WebStore(core::database()).saveRoot(user, root);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving URL to history!"));
    }
}

void WebPanel::SubClearHistory()
{
    try {
        WebStore(core::database()).clearHistory(core::app().gCurrentUserID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting browser history!"));
    }
    const QString kept = m_cmbUrl->currentText();
    m_cmbUrl->clear();
    m_cmbUrl->setEditText(kept);
}

void WebPanel::setWebLeftTwips(int left)
{
    m_webLeftTwips = left;
    SubFormatBrowser();
}

void WebPanel::showList(bool shown)
{
    m_favGrid->setVisible(shown);
    if (!shown) {
        m_rowMarker->hide();
        m_txtWeb->hide();
    }
    setWebLeftTwips(shown ? kWebLeftBesideList : kWebLeftAlone);
    if (shown)
        m_links->placeMarker();
}

void WebPanel::SubFormatBrowser()
{
    core::MainFrame* frame = core::MainFrame::instance();
    if (frame && frame->widget()->isMinimized())
        return;
    QWidget* area = parentWidget();
    if (frame && area)
        area->setFixedHeight(py(panelAreaHeightTwips(ty(120) + kAddressRowTwips)));
    layoutControls();
}

void WebPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void WebPanel::layoutControls()
{
    QWidget* area = parentWidget();
    const int panelW = twips::fromPixels(width(), twips::perPixelX());
    const int panelH = twips::fromPixels(area ? area->height() : height(), twips::perPixelY());
    const int webTop = kAddressRowTwips;
    const int webHeight = std::max(15, panelH - webTop - 10);
    const int webWidth = std::max(15, panelW - m_webLeftTwips - 50);
    m_web->setGeometry(px(m_webLeftTwips), py(webTop), px(webWidth), py(webHeight));
    const int gridTop = webTop;
    m_favGrid->setGeometry(px(kWebLeftAlone), py(gridTop),
                           px(kWebLeftBesideList - kWebLeftAlone - 30),
                           py(std::max(15, webHeight - gridTop + 360)));
    const int frameLeft = std::max(0, panelW - kToolFrameWidthTwips);
    m_webToolFrame->setGeometry(px(frameLeft), 0, px(kToolFrameWidthTwips), py(kAddressRowTwips));
    m_cmbUrl->setGeometry(0, py(40), px(std::max(15, frameLeft - 50)), py(kAddressRowTwips - 80));
    if (m_favGrid->isVisible())
        m_links->placeMarker();
}

} // namespace zarno::documents

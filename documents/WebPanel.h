#pragma once

#include "documents/GroupedList.h"
#include "documents/PanelParts.h"

#include <QComboBox>
#include <QWidget>

#include <functional>

class QFrame;
class QLineEdit;

namespace zarno {
class HoldToDrag;
class Toolbar;
class WebView;
} // namespace zarno

namespace zarno::documents {

// The address box: its list is rebuilt each time it is about to open.
using AddressBox = DropDownBox;

// The main window's browser panel: the browser, its address box and toolbar
// and the user's links in groups beside it. It fills the main window's
// "BrowserPanel" area and keeps its handlers.
class WebPanel : public QWidget {
    Q_OBJECT
public:
    explicit WebPanel(QWidget* area, HoldToDrag& dragTimer);
    ~WebPanel() override;

    // The one panel of the program, built into the main window's area on
    // first use; null without a main window.
    static WebPanel* instance();
    static void setInstance(WebPanel* panel);

    WebView* Web() const { return m_web; }
    AddressBox* CmbURL() const { return m_cmbUrl; }
    Toolbar* WebToolbar() const { return m_webToolbar; }
    ListGrid* FavGrid() const { return m_favGrid; }
    QLineEdit* TxtWeb() const { return m_txtWeb; }
    GroupedList& links() { return *m_links; }
    QString LastURL() const { return m_lastUrl; }
    qint64 CurrentWebID() const { return m_currentWebId; }
    qint64 WebDragID() const { return m_webDragId; }
    HoldToDrag& dragTimer() { return m_drag; }
    int dragListNumber() const { return m_dragList; }
    // What starts the platform's drag once the hold has lasted; tests count
    // it instead of running the drag's own event loop.
    void setDragStarter(std::function<void()> starter) { m_dragStarter = std::move(starter); }

    // The main menu's "Web" command.
    void openPanel();
    // The panel as nobody's: empty list and address box, a blank page.
    void clearForLogout();
    // Puts the address in the address box and navigates to it.
    void navigateTo(const QString& address);

    // Address box and browser
    void CmbURL_Click();
    void CmbURL_KeyPress(int keyAscii);
    void CmbURL_DropDown();
    void Web_DocumentComplete(const QString& address);
    void Web_SetSecureLockIcon(int state);
    void Web_StatusTextChange(const QString& text);
    void WebToolbar_ButtonClick(int button);
    void WebToolbar_ButtonDropDown(int button);
    void WebToolbar_ButtonMenuClick(int button, QAction* entry);
    void WebToolbar_MouseDown();
    void SubSaveURL();
    void SubClearHistory();
    void SubFormatBrowser();

    // The link list
    void SubLoadWebList();
    void SubCollapsURLGroup(bool forceExpand);
    qint64 WebGroup() const { return m_links->selectedGroup(); }
    void FavGrid_SelChange();
    void FavGrid_Click() { FavGrid_SelChange(); }
    void FavGrid_Scroll();
    void FavGrid_DblClick();
    void FavGrid_MouseDown(Qt::MouseButton button);
    void FavGrid_MouseUp();
    void FavGrid_MouseMove();
    void FavGrid_DragOver(int row);
    void FavGrid_DragDrop(int row);
    void SubLaunchURL();
    void SubAddWeb();
    void SubNewWebGroup();
    void SubShowURLEdit();
    void TxtWeb_KeyPress(int keyAscii);
    void TxtWeb_LostFocus(Qt::FocusReason reason);
    void SubDeleteWeb();

    // Where the browser starts in the panel, in twips: beside the list or
    // at the panel's edge.
    static constexpr int kWebLeftBesideList = 3450;
    static constexpr int kWebLeftAlone = 30;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void connectHandlers();
    void setWebLeftTwips(int left);
    void layoutControls();
    void showList(bool shown);
    void selectQuietly(const std::function<void()>& select);
    void printPage();
    void savePage();
    void showProperties();
    void deleteLink(int row);
    void deleteGroup(int row);
    void useProfileOfCurrentUser();

    HoldToDrag& m_drag;
    int m_dragList = 0;
    WebView* m_web = nullptr;
    AddressBox* m_cmbUrl = nullptr;
    QFrame* m_webToolFrame = nullptr;
    Toolbar* m_webToolbar = nullptr;
    ListGrid* m_favGrid = nullptr;
    QLineEdit* m_txtWeb = nullptr;
    QFrame* m_rowMarker = nullptr;
    GroupedList* m_links = nullptr;
    QString m_lastUrl;
    QString m_launched; // the link address last opened, while it loads or shows
    qint64 m_currentWebId = 0;
    qint64 m_webDragId = 0;
    int m_webLeftTwips = kWebLeftAlone;
    std::function<void()> m_dragStarter;
};

} // namespace zarno::documents

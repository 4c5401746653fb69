#pragma once

#include "mail/core/ContactMatch.h"
#include "mail/core/Pop3Session.h"
#include "platform/DdeLink.h"
#include "tray/NoticeRules.h"
#include "tray/PopupStore.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace zarno {
class FlexGrid;
class DatabaseLock;
class InstanceLock;
namespace db {
class Database;
class Transaction;
} // namespace db
} // namespace zarno

namespace zarno::tray {

class ClickLabel;
class PopupStore;
class TrayIcon;

// The tray program's program-wide state: whose reminders are shown, the
// notice counters and the user's mail settings. Everything but the user id
// belongs to that user and starts afresh when another user is loaded.
struct TrayState {
    qint32 gCurrentUserID = 0; // below 1: nobody, and nothing is loaded
    NoticeState notice;
    qint32 gPopState = 0; // the mail check's dialogue
    QString gMailServer;
    QString gMailUserName;
    QString gMailPassword; // in the clear
    double gMailInterval = 0;
    bool gOnlyContactMail = false;
    int gMailPort = 110;
    int gMailSecurity = 0; // 0 none, 1 STARTTLS, 2 TLS
};

// Where the program finds its data and its sibling, and how it starts that.
struct PopupSetup {
    QString dataFolder;    // database, lock and link
    QString programFolder; // where the main program lies
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

    // The installation's data folder, this executable's folder, and a
    // detached start.
    static PopupSetup standard();
};

// The tray program's one window, the notice panel. It slides up from the
// bottom-right corner of the screen when something is due and otherwise
// lives as an icon in the notification area. Failures go to its error panel:
// the program shows no message boxes.
class Popup : public QWidget {
    Q_OBJECT

public:
    explicit Popup(PopupSetup setup = PopupSetup::standard(), QWidget* parent = nullptr);
    ~Popup() override;

    // Start-up. False when another copy already serves this data folder;
    // this one then ends at once.
    bool Form_Load();

    // The notification-area icon and its menu.
    void SubAddTrayIcon();
    void SubRemoveTrayIcon();
    void TRAYICON_MouseMove(int message, const QPoint& globalPos);
    void MenuItem_Click(int index);

    void SubShowErrorPanel(int number, const QString& description, const QString& message);
    void BtnHideError_Click();

    // The notice panel.
    void Timer_Timer();
    void CmdButton_Click();
    void PopImage_Click(int index);
    void CmdRefresh_Click();
    void Form_KeyDown(int key);
    void LbLInfo_MouseMove(int index);
    void PopImage_MouseMove(int index);
    void Grid_MouseMove(int index, int mouseRow);

    // The link to the main program.
    void DDELink_Change(const QString& text);
    void LbLInfo_Click(int index);
    void Grid_DblClick(int index);

    // The user and what is due.
    void SubGetUser();
    void SubGetEvents();
    void SubGetTasks();
    void SubGetAnniversary();
    void SubLoadContacts();
    // Starts a mail check. A running check is abandoned first, or, when
    // abandonRunning is false (the timed check), left to finish instead.
    void SubCheckNewMail(bool abandonRunning = true);
    void SubViewMailFile();
    // The dialogue of the mail check; it runs on after SubCheckNewMail has
    // seen the server's greeting.
    const mail::Pop3Session& mailSession() const { return m_winsock; }

    const TrayState& state() const { return m_state; }
    DdeServer& DDELink() { return m_link; }
    bool isMainClosed() const { return m_mainClosed; }
    QString nextEventDate() const { return m_nextEventDate; }
    int nextEventRow() const { return m_nextEventRow; }
    int selectedImage() const { return m_selectedImage; }
    int savedWidth() const { return m_savedWidth; }
    // Left, top, width and height in twips.
    QRect twipsGeometry() const { return m_twips; }
    bool isTrayIconAdded() const;
    QMenu& trayMenu() { return m_trayMenu; }
    bool isMoving() const { return m_slide || m_sweep; }
    QString helpFile() const { return m_helpFile; }

Q_SIGNALS:
    // The program is to end now with this exit code.
    void programEnded(int exitCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_helpFile;
    // The controls and their design places (PopupForm.cpp).
    void buildForm();
    void buildNoticeArea();
    void buildNotificationPanel();
    void buildErrorPanel();
    QRect pixels(int left, int top, int width, int height) const;
    void setDesignCaptions();

    // The window's place on the screen, kept in twips (PopupForm.cpp).
    QSize screenTwips() const;
    void applyGeometry();
    void setLeft(int twips);
    void setTop(int twips);
    void setWindowWidth(int twips);
    void placeAtCorner();
    void slideUp();
    void slideDown();
    void widen();
    void collapse();
    QVariantAnimation* animate(int from, int to, int durationMs, std::function<void(int)> step);

    void writeLink(const QString& text);
    void resetForUser(qint32 userID);
    void paintLines(int highlighted);
    void endProgram(int exitCode);

    // The mail check's dialogue (PopupMail.cpp).
    void connectMailCheck();
    bool waitForMailServer();
    void showNoMailConnection();
    void mailQueued(int count);
    void storeMail(const QString& uid, const QByteArray& message);
    void mailFinished();
    void mailFailed(mail::Pop3Session::Failure failure, const QString& detail);
    void commitMail();
    void abandonMailCheck();

    PopupSetup m_setup;
    TrayState m_state;
    DdeServer m_link;
    std::unique_ptr<InstanceLock> m_instance;
    // Declared before the connection: held until it has closed.
    std::unique_ptr<DatabaseLock> m_dbLock;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<PopupStore> m_store;
    std::unique_ptr<TrayIcon> m_trayIcon;
    QMenu m_trayMenu;
    QTimer m_timer;
    bool m_ended = false;

    // Form state shared by the handlers.
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    bool m_mainClosed = false;
    QString m_nextEventDate;
    int m_nextEventRow = 0;
    qint64 m_mailSeconds = 0;
    int m_selectedImage = -1;
    QRect m_twips;
    QPointer<QVariantAnimation> m_slide; // up or down
    QPointer<QVariantAnimation> m_sweep; // widening or collapsing
    bool m_slidingDown = false;

    // The controls.
    QLabel* m_heading = nullptr;      // LbLHeadding
    QToolButton* m_refresh = nullptr; // CmdRefresh
    QFrame* m_lines = nullptr;        // Picture1
    std::array<ClickLabel*, 4> m_popImage{};
    std::array<ClickLabel*, 4> m_info{}; // LbLInfo
    std::array<FlexGrid*, 4> m_grid{};
    QLabel* m_bell = nullptr; // BellPicture
    QLabel* m_mailDisplayType = nullptr;
    QFrame* m_notification = nullptr; // NotificationPanel
    std::array<QLabel*, 3> m_noticeImage{};
    std::array<QLabel*, 2> m_noticeText{}; // Label1
    QPushButton* m_viewPanel = nullptr;    // CmdButton
    QFrame* m_errorPanel = nullptr;
    std::array<QLabel*, 3> m_errorVal{};
    QPushButton* m_hideError = nullptr; // BtnHideError

    // The mail check.
    mail::Pop3Session m_winsock;
    mail::ContactMatch m_listing;          // the contact filter's addresses
    qint64 m_mailUser = 0;                 // whose check runs
    int m_mailWait = 0;                    // ends the waits a later check took over
    std::unique_ptr<db::Transaction> m_mailBatch;
    bool m_mailWriteError = false;
};

} // namespace zarno::tray

#pragma once

#include "core/ChildWindow.h"
#include "core/MailPanel.h"
#include "mail/core/ContactMatch.h"
#include "mail/core/MailStore.h"
#include "mail/core/Pop3Session.h"
#include "mail/core/Uud.h"

#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QTextEdit;

namespace zarno {
class FlexGrid;
class MailHtmlView;
class Toolbar;
namespace db {
class Transaction;
}
} // namespace zarno

namespace zarno::mail {

// The mailbox: the user's stored mail newest first, in the unread, all and
// today views, with the POP3 download and the deletion on the server.
class Mail : public core::ChildWindow, public core::MailViewerEntry {
    Q_OBJECT
public:
    explicit Mail(QWidget* parent = nullptr);
    ~Mail() override;

    void Form_Load() override;
    void Form_Resize();
    void Form_KeyDown(int key);
    void Grid_DblClick(int index);
    void Grid_MouseMove(int index);
    void Grid_RowColChange(int index);
    void Timer_Timer();

    // A user's check abandons a dialogue still running, keeping what arrived
    // whole; a timed one lets it finish.
    void SubCheckNewMail(bool timed = false);
    void SubViewMailFile(bool todayOnly);
    void SubFormatMailGrid();
    void SubLoadContacts();
    void SubMarkMail(int firstRow, int lastRow, bool read);
    void SubViewSource();
    void SubAddToHistory();
    void SubDeleteOnServer();

    // The message viewer: the selected message decoded as text (with its
    // attachment count line) or as HTML, its attachments listed, opened,
    // saved, and the reply.
    void SubGetContentType() override;
    void SubListAttachments();
    void SubOpenAttachment();
    void SubSaveAttachment();
    void SubReply();
    static QString SubDisplayAttachmentCount(int count, const QString& text);
    MailHtmlView* web() const { return m_web; }
    // The viewer's own working folder inside TmpMail.
    static QString viewerFolder();

    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonDropDown();
    void Toolbar_ButtonMenuClick(const QString& key);

    FlexGrid* grid(int index) const { return m_grid[index]; }
    Toolbar* toolbar() const { return m_toolbar; }
    QTextEdit* txtMailBody() const { return m_txtMailBody; }
    QProgressBar* logonProgress() const { return m_logonProgress; }
    QLabel* mailDisplayType() const { return m_mailDisplayType; }
    Pop3Session& downloadSession() { return m_winsock; }
    Pop3Session& deletionSession() { return m_winsockDel; }
    bool unreadOnlyView() const { return m_unreadOnlyView; }
    // Certificates the sessions trust besides the system's.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates)
    {
        m_extraCa = certificates;
    }
    void setSilenceTimeoutMs(int ms);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void showListOnly();
    Pop3Account account() const;
    bool waitForGreeting(Pop3Session& session);
    void showNoConnection();
    void commitBatch();
    void storeMessage(const QString& uid, const QByteArray& message);
    void downloadQueued(int count);
    void downloadFinished();
    void dialogueFailed(Pop3Session::Failure failure);
    void deletionFinished();
    qint64 contactFor(const std::optional<QString>& subject) const;

    Toolbar* m_toolbar = nullptr;
    FlexGrid* m_grid[3] = {};
    QTextEdit* m_txtMailBody = nullptr;
    QProgressBar* m_logonProgress = nullptr;
    QLabel* m_mailDisplayType = nullptr;
    MailHtmlView* m_web = nullptr;
    Uud m_uud;
    // The part each attachment row stands for.
    std::vector<int> m_attachmentParts;
    QTimer m_timer;
    Pop3Session m_winsock;
    Pop3Session m_winsockDel;
    QList<QSslCertificate> m_extraCa;

    // The contacts the filter knows, by lower-case address.
    ContactMatch m_listing;
    bool m_unreadOnlyView = false;
    bool m_gridLoading = false;
    bool m_mailWriteError = false;
    qint64 m_mailCheckSeconds = 0;
    int m_waitGeneration = 0;

    // Stored messages not yet committed: what one arrival brought is
    // committed before the session waits for the server again.
    std::unique_ptr<db::Transaction> m_batch;
    qint64 m_downloadUser = 0;

    // The rows the deletion works on, fixed when it was asked for.
    std::vector<std::pair<qint64, QString>> m_deleteRows;
    qint64 m_deleteUser = 0;
};

} // namespace zarno::mail

#pragma once

#include "core/ChildWindow.h"
#include "core/QuickMailEntry.h"
#include "mail/core/SmtpSession.h"

#include <QDate>
#include <QList>
#include <QSslCertificate>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTextEdit;

namespace zarno {
class FlexGrid;
class Toolbar;
} // namespace zarno

namespace zarno::mail {

// The questionnaire's summary text, lines ended by CR: ratings holds the 18
// sliders (two per feature page), comments the nine comment boxes.
QString feedbackSummary(const QDate& today, const std::array<int, 18>& ratings,
                        const std::array<QString, 9>& comments);
// The plain text of a rich-text file, enough for the questionnaire's
// introduction.
QString rtfPlainText(const QByteArray& rtf);

// The height of a text box or list that shows that many lines.
int linesHigh(const QFrame* box, int lines);

// The quick mail window: a plain-text note to one recipient with dropped or
// chosen files attached, sent through the user's SMTP server. It also hosts
// the feedback questionnaire.
class SimpleMail : public core::ChildWindow, public core::QuickMailEntry {
    Q_OBJECT
public:
    explicit SimpleMail(QWidget* parent = nullptr);
    ~SimpleMail() override;

    void Form_Load() override;
    void OptShow_Click(int index);
    void Toolbar_ButtonClick(const QString& key);
    void Toolbar_ButtonDropDown();
    void Toolbar_ButtonMenuClick(const QString& key);
    void Grid_MouseMove();
    // Adds the files as rows, each encoded into its part file.
    void addFiles(const QStringList& paths);
    void removeRow(int row);

    void SubSetReply(const QString& toAddress, const QString& subject) override;
    void setRecipient(const QString& toAddress) override;
    bool addAttachment(const QString& path, const QString& partName) override;

    // Sends the note and waits for the end of the dialogue; true when the
    // server took it.
    bool SubSendMail();
    qint64 FromAddressID();

    // The questionnaire.
    void CmdFwd_Click(int index);
    void CmdBack_Click(int index);
    void CmdCancel_Click(int index);
    void CmdSend_Click();

    // The part file of a row: its number in three digits, in this window's
    // own working folder.
    QString partFile(int row) const;
    QString workFolder() const;

    QLineEdit* txtMail(int index) const { return m_txtMail[index]; }
    QLabel* lblMail() const { return m_lblMail; }
    QLabel* lblStatus() const { return m_lblStatus; }
    QProgressBar* logonProgress() const { return m_logonProgress; }
    QTextEdit* rtfMailText() const { return m_rtfMailText; }
    FlexGrid* grid() const { return m_grid; }
    QRadioButton* optShow(int index) const { return m_optShow[index]; }
    Toolbar* toolbar() const { return m_toolbar; }
    QWidget* frmFeedback() const { return m_frmFeedback; }
    QStackedWidget* feedbackPages() const { return m_pages; }
    QSlider* rating(int index) const { return m_rating[size_t(index)]; }
    QTextEdit* rtfFeedback(int index) const { return m_rtfFeedback[size_t(index)]; }

    void setExtraCaCertificates(const QList<QSslCertificate>& certificates)
    {
        m_extraCa = certificates;
    }
    void setReplyTimeoutMs(int ms) { m_replyMs = ms; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFeedback();
    void prepareFeedback();
    void SubSetContactWindow(bool enable);
    void emptyWorkFolder();

    Toolbar* m_toolbar = nullptr;
    QLabel* m_lblMail = nullptr;
    QLineEdit* m_txtMail[2] = {};
    QTextEdit* m_rtfMailText = nullptr;
    FlexGrid* m_grid = nullptr;
    QRadioButton* m_optShow[2] = {};
    QLabel* m_lblStatus = nullptr;
    QProgressBar* m_logonProgress = nullptr;
    SmtpSession m_winsock;
    QList<QSslCertificate> m_extraCa;
    int m_replyMs = 180000;
    bool m_mainTimerPaused = false;

    QWidget* m_frmFeedback = nullptr;
    QStackedWidget* m_pages = nullptr;
    std::array<QSlider*, 18> m_rating{};
    std::array<QTextEdit*, 11> m_rtfFeedback{};
};

} // namespace zarno::mail

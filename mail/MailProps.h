#pragma once

#include "core/ChildWindow.h"
#include "mail/core/MailSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zarno {
class Toolbar;
}

namespace zarno::mail {

// The current user's mail settings: sender address, POP3 and SMTP servers
// with their logons, ports and protection, the check interval and the
// contact filter.
class MailProps : public core::ChildWindow {
    Q_OBJECT
public:
    explicit MailProps(QWidget* parent = nullptr);

    void Form_Load() override;
    void Toolbar_ButtonClick(const QString& key);
    void SubInputEnabled(bool enabled);
    void SubClearInputs();

    QLineEdit* mailPropText(int index) const { return m_mailPropText[index]; }
    QLineEdit* mailPropSMTPText(int index) const { return m_smtpText[index]; }
    Toolbar* toolbar() const { return m_toolbar; }

private:
    void setForms(const MailSettings& settings);
    MailSettings readForms() const;
    bool save();

    Toolbar* m_toolbar = nullptr;
    QLineEdit* m_mailPropText[5] = {};
    QLineEdit* m_smtpText[3] = {};
    QLineEdit* m_mailPort = nullptr;
    QLineEdit* m_smtpPort = nullptr;
    QComboBox* m_mailSecurity = nullptr;
    QComboBox* m_smtpSecurity = nullptr;
    QCheckBox* m_onlyContactMail = nullptr;
    QCheckBox* m_authentication = nullptr;
};

// Copies the mail settings of a freshly read user record into the program's
// variables, as the logon does.
void reloadMailVariables();

} // namespace zarno::mail

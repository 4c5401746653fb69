#include "mail/MailProps.h"

#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserSettings.h"
#include "core/UserStore.h"
#include "platform/Dialogs.h"
#include "platform/TabOrder.h"
#include "platform/FocusScroll.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WheelGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarno::mail {

namespace {

const QStringList kSecurityChoices{QStringLiteral("None"), QStringLiteral("STARTTLS"),
                                   QStringLiteral("SSL/TLS")};

QComboBox* securityBox(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(kSecurityChoices);
    return box;
}

QLineEdit* textBox(QWidget* parent, const QString& name, bool secret = false)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (secret)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

MailProps::MailProps(QWidget* parent) : ChildWindow(QStringLiteral("MailProps"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Mail properties"));
    auto* outer = new QVBoxLayout(this);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save"), 1, false);
    outer->addWidget(m_toolbar);
    // The fields scroll when the main window leaves the window less room
    // than they need.
    auto* scroll = new FocusScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the fields, not to the area
    auto* page = new QWidget(scroll);
    scroll->setPage(page);
    outer->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(page);
    resize(twips::toPixels(QSize(6000, 6600)));
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });

    for (int i = 0; i < 5; ++i)
        m_mailPropText[i] = textBox(this, QStringLiteral("MailPropText%1").arg(i), i == 3);
    for (int i = 0; i < 3; ++i)
        m_smtpText[i] = textBox(this, QStringLiteral("MailPropSMTPText%1").arg(i), i == 2);
    m_mailPort = textBox(this, QStringLiteral("MailPortText"));
    m_smtpPort = textBox(this, QStringLiteral("SMTPPortText"));
    m_mailSecurity = securityBox(this, QStringLiteral("MailSecurity"));
    m_smtpSecurity = securityBox(this, QStringLiteral("SMTPSecurity"));
    m_onlyContactMail = new QCheckBox(QStringLiteral("Show contact mail only"), this);
    m_onlyContactMail->setObjectName(QStringLiteral("ChkOnlyContactMail"));
    m_authentication = new QCheckBox(QStringLiteral("SMTP server requires authentication"), this);
    m_authentication->setObjectName(QStringLiteral("ChckAuthetication"));

    auto* mine = new QFormLayout;
    mine->addRow(QStringLiteral("My email"), m_mailPropText[0]);
    layout->addLayout(mine);

    auto* pop = new QGroupBox(QStringLiteral("Mail POP"), this);
    auto* popForm = new QFormLayout(pop);
    popForm->addRow(QStringLiteral("Server"), m_mailPropText[1]);
    popForm->addRow(QStringLiteral("Port"), m_mailPort);
    popForm->addRow(QStringLiteral("Security"), m_mailSecurity);
    popForm->addRow(QStringLiteral("User name"), m_mailPropText[2]);
    popForm->addRow(QStringLiteral("Password"), m_mailPropText[3]);
    auto* interval = new QHBoxLayout;
    interval->addWidget(m_mailPropText[4]);
    interval->addWidget(new QLabel(QStringLiteral("minutes for new mail"), this));
    popForm->addRow(QStringLiteral("Check every ..."), interval);
    popForm->addRow(m_onlyContactMail);
    layout->addWidget(pop);

    auto* smtp = new QGroupBox(QStringLiteral("Mail SMTP"), this);
    auto* smtpForm = new QFormLayout(smtp);
    smtpForm->addRow(QStringLiteral("Server"), m_smtpText[0]);
    smtpForm->addRow(QStringLiteral("Port"), m_smtpPort);
    smtpForm->addRow(QStringLiteral("Security"), m_smtpSecurity);
    smtpForm->addRow(m_authentication);
    smtpForm->addRow(QStringLiteral("User name"), m_smtpText[1]);
    smtpForm->addRow(QStringLiteral("Password"), m_smtpText[2]);
    layout->addWidget(smtp);
    layout->addStretch();
    WheelGuard::install(scroll);
    // Tab goes down the window as it reads.
    chainTabOrder({m_toolbar, m_mailPropText[0], m_mailPropText[1], m_mailPort, m_mailSecurity,
                   m_mailPropText[2], m_mailPropText[3], m_mailPropText[4], m_onlyContactMail,
                   m_smtpText[0], m_smtpPort, m_smtpSecurity, m_authentication, m_smtpText[1],
                   m_smtpText[2]});
}

void MailProps::SubInputEnabled(bool enabled)
{
    for (QLineEdit* box : m_mailPropText)
        box->setEnabled(enabled);
    for (QWidget* w :
         {static_cast<QWidget*>(m_mailPort), static_cast<QWidget*>(m_smtpPort),
          static_cast<QWidget*>(m_mailSecurity), static_cast<QWidget*>(m_smtpSecurity),
          static_cast<QWidget*>(m_onlyContactMail), static_cast<QWidget*>(m_authentication)})
        w->setEnabled(enabled);
}

void MailProps::SubClearInputs()
{
    for (QLineEdit* box : m_mailPropText)
        box->clear();
    for (QLineEdit* box : m_smtpText)
        box->clear();
    m_mailPort->clear();
    m_smtpPort->clear();
    m_mailSecurity->setCurrentIndex(0);
    m_smtpSecurity->setCurrentIndex(0);
    m_onlyContactMail->setChecked(false);
    m_authentication->setChecked(false);
}

void MailProps::Form_Load()
{
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f"), 0, 0);
    SubClearInputs();
    SubInputEnabled(false);
    std::optional<MailSettings> settings;
    try {
        settings = MailSettingsStore(core::database()).load(core::app().gCurrentUserID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing user data!"));
        return;
    }
    if (!settings) {
        dialogs::msgBox(QStringLiteral("Error binding user record!"),
                        dialogs::vbOKOnly + dialogs::vbExclamation,
                        QStringLiteral("Data read error"));
        return;
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t"), 0, 0);
    SubInputEnabled(true);
    setForms(*settings);
    core::app().gOnlyContactMail = settings->onlyContactMail;
    core::app().gSMTPAuthentication = settings->smtpAuthentication;
}

void MailProps::setForms(const MailSettings& s)
{
    m_mailPropText[0]->setText(s.userEmail);
    m_mailPropText[1]->setText(s.mailServer);
    m_mailPropText[2]->setText(s.mailUserName);
    m_mailPropText[3]->setText(s.mailPassword);
    m_mailPropText[4]->setText(s.mailInterval ? QString::number(*s.mailInterval) : QString());
    m_mailPort->setText(QString::number(s.mailPort));
    m_mailSecurity->setCurrentIndex(int(s.mailSecurity));
    if (!s.smtpServer) {
        for (QLineEdit* box : m_smtpText)
            box->setText(QStringLiteral("No data"));
    } else {
        m_smtpText[0]->setText(*s.smtpServer);
        m_smtpText[1]->setText(s.smtpUserName);
        m_smtpText[2]->setText(s.smtpPassword);
    }
    m_smtpPort->setText(QString::number(s.smtpPort));
    m_smtpSecurity->setCurrentIndex(int(s.smtpSecurity));
    m_onlyContactMail->setChecked(s.onlyContactMail);
    m_authentication->setChecked(s.smtpAuthentication);
}

MailSettings MailProps::readForms() const
{
    MailSettings s;
    s.userEmail = m_mailPropText[0]->text();
    s.mailServer = m_mailPropText[1]->text();
    s.mailUserName = m_mailPropText[2]->text();
    s.mailPassword = m_mailPropText[3]->text();
    s.mailSecurity = Security(m_mailSecurity->currentIndex());
    s.smtpServer = m_smtpText[0]->text();
    s.smtpUserName = m_smtpText[1]->text();
    s.smtpPassword = m_smtpText[2]->text();
    s.smtpSecurity = Security(m_smtpSecurity->currentIndex());
    s.onlyContactMail = m_onlyContactMail->isChecked();
    s.smtpAuthentication = m_authentication->isChecked();
    return s;
}

void MailProps::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Save"))
        save();
}

bool MailProps::save()
{
    MailSettings s = readForms();
    // Every text is checked before anything is written: a save is whole or
    // not at all.
    QString reason;
    s.mailInterval = parseInterval(m_mailPropText[4]->text(), &reason);
    const std::optional<int> mailPort = parsePort(m_mailPort->text(), &reason);
    const std::optional<int> smtpPort = parsePort(m_smtpPort->text(), &reason);
    if (!reason.isEmpty()) {
        core::SubShowError(13, reason, QStringLiteral("Error saving mail settings"));
        return false;
    }
    s.mailPort = *mailPort;
    s.smtpPort = *smtpPort;
    try {
        if (!MailSettingsStore(core::database()).save(core::app().gCurrentUserID, s)) {
            core::SubShowError(0, QStringLiteral("The user record is gone"),
                               QStringLiteral("Error saving mail settings"));
            return false;
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving mail settings"));
        return false;
    }
    reloadMailVariables();
    return true;
}

void reloadMailVariables()
{
    core::ProgramVariables& g = core::app();
    std::optional<core::UserRecord> record;
    try {
        record = core::UserStore(core::database()).find(g.gCurrentUserID);
    } catch (const db::DbError&) {
        return;
    }
    if (!record)
        return;
    const core::UserVariables v =
        core::loadUserSettings(*record, g, QDate::currentDate(), 0).variables;
    g.gUserEmail = v.gUserEmail;
    g.gMailServer = v.gMailServer;
    g.gMailUserName = v.gMailUserName;
    g.gMailPassword = v.gMailPassword;
    g.gMailInterval = v.gMailInterval;
    g.gMailPort = v.gMailPort;
    g.gMailSecurity = v.gMailSecurity;
    g.gSMTPServer = v.gSMTPServer;
    g.gSMTPPort = v.gSMTPPort;
    g.gSMTPSecurity = v.gSMTPSecurity;
    g.gOnlyContactMail = v.gOnlyContactMail;
    g.gSMTPAuthentication = v.gSMTPAuthentication;
    g.gSMTPUserName = v.gSMTPUserName;
    g.gSMTPPassword = v.gSMTPPassword;
}

} // namespace zarno::mail

#include "mail/MailModule.h"

#include "mail/Mail.h"
#include "mail/MailProps.h"
#include "mail/SimpleMail.h"
#include "shell/core/ProgramVariables.h"
#include "platform/WindowRegistry.h"
#include "shell/core/ChildWindow.h"
#include "shell/core/DatabaseConnection.h"
#include "shell/core/MenuCommands.h"
#include "shell/core/WindowManager.h"

namespace zarno::mail {

namespace {

void checkMail()
{
    auto* mail = qobject_cast<Mail*>(shell::loadChild(QStringLiteral("Mail")));
    if (!mail)
        return;
    shell::SubShowChildWindow(mail, false, false);
    mail->SubCheckNewMail();
}

void mailProperties()
{
    shell::SubShowChildWindow(shell::loadChild(QStringLiteral("MailProps")), false, false);
}

void quickMail()
{
    shell::SubShowChildWindow(shell::loadChild(QStringLiteral("SimpleMail")), false, false);
}

void feedback()
{
    shell::app().gFeedbackMode = true;
    shell::SubShowChildWindow(shell::loadChild(QStringLiteral("SimpleMail")), false, false);
    // A window that did not open leaves no mode behind for the next one.
    shell::app().gFeedbackMode = false;
}

} // namespace

void registerSchema()
{
    shell::registerSchemaStep(7, QStringLiteral(":/sql/mail/007_mail.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Mail"), [] { return new Mail; });
    WindowRegistry::instance().registerFactory(QStringLiteral("MailProps"),
                                               [] { return new MailProps; });
    WindowRegistry::instance().registerFactory(QStringLiteral("SimpleMail"),
                                               [] { return new SimpleMail; });
    shell::registerMenuCommand(QStringLiteral("Check mail"), checkMail);
    shell::registerMenuCommand(QStringLiteral("QuickMail"), quickMail);
    shell::registerMenuCommand(QStringLiteral("Feedback"), feedback);
    shell::registerMenuCommand(QStringLiteral("Mail properties"), mailProperties);
}

} // namespace zarno::mail

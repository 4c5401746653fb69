#include "mail/MailModule.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/MenuCommands.h"
#include "core/ProgramVariables.h"
#include "core/WindowManager.h"
#include "mail/Mail.h"
#include "mail/MailProps.h"
#include "mail/SimpleMail.h"
#include "platform/WindowRegistry.h"

#include <QLineEdit>

namespace zarno::mail {

namespace {

void checkMail()
{
    auto* mail = qobject_cast<Mail*>(core::loadChild(QStringLiteral("Mail")));
    if (!mail)
        return;
    core::SubShowChildWindow(mail, false, false);
    mail->SubCheckNewMail();
}

void mailProperties()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("MailProps")), false, false);
}

void quickMail()
{
    core::SubShowChildWindow(core::loadChild(QStringLiteral("SimpleMail")), false, false);
    // A note from the menu starts with its recipient.
    auto* form = qobject_cast<SimpleMail*>(core::findChildWindow(QStringLiteral("SimpleMail")));
    if (form && form->isVisible())
        form->txtMail(0)->setFocus();
}

void feedback()
{
    core::app().gFeedbackMode = true;
    core::SubShowChildWindow(core::loadChild(QStringLiteral("SimpleMail")), false, false);
    // A window that did not open leaves no mode behind for the next one.
    core::app().gFeedbackMode = false;
}

} // namespace

void registerSchema()
{
    core::registerSchemaStep(7, QStringLiteral(":/sql/mail/007_mail.sql"));
}

void registerWindows()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("Mail"), [] { return new Mail; });
    WindowRegistry::instance().registerFactory(QStringLiteral("MailProps"),
                                               [] { return new MailProps; });
    WindowRegistry::instance().registerFactory(QStringLiteral("SimpleMail"),
                                               [] { return new SimpleMail; });
    core::registerMenuCommand(QStringLiteral("Check mail"), checkMail);
    core::registerMenuCommand(QStringLiteral("QuickMail"), quickMail);
    core::registerMenuCommand(QStringLiteral("Feedback"), feedback);
    core::registerMenuCommand(QStringLiteral("Mail properties"), mailProperties);
}

} // namespace zarno::mail

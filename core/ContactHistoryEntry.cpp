#include "core/ContactHistoryEntry.h"

#include "core/ChildWindow.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"

namespace zarno::core {

namespace {
const QString kContactHistory = QStringLiteral("ContactHistory");
}

ContactHistoryEntry* contactHistoryWindow()
{
    return dynamic_cast<ContactHistoryEntry*>(loadChild(kContactHistory));
}

void SubAskContactHistory(const QString& kind, const QString& note)
{
    using namespace dialogs;
    if (msgBox(QStringLiteral("Enter ") + kind + QStringLiteral(" into contact history?"),
               vbYesNo + vbQuestion + vbDefaultButton1, QStringLiteral("History")) != vbYes)
        return;
    SubShowChildWindow(loadChild(kContactHistory), false, false);
    // The manager may have loaded the window afresh, or done nothing at all
    // while a mail is being sent: the note is added to the window loaded now,
    // shown or not.
    if (ContactHistoryEntry* history = contactHistoryWindow())
        history->SubAddHistoryRecord(QString(), note);
}

} // namespace zarno::core

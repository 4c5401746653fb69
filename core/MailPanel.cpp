#include "core/MailPanel.h"

namespace zarno::core {

namespace {

MailPanelCalls& calls()
{
    static MailPanelCalls installed;
    return installed;
}

} // namespace

void setMailPanelCalls(MailPanelCalls installed)
{
    calls() = std::move(installed);
}

bool mailPanelShowingMail()
{
    return calls().showingMail && calls().showingMail();
}

void mailPanelShowText(const QString& text)
{
    if (calls().showText)
        calls().showText(text);
}

void mailPanelShowHtml(const QString& html)
{
    if (calls().showHtml)
        calls().showHtml(html);
}

} // namespace zarno::core

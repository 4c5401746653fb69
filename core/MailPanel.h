#pragma once

#include <QString>

#include <functional>

namespace zarno::core {

// The document panel's mail view as the mail window sees it: while the panel
// shows and its mail mode is chosen, the mail viewer puts the current message
// there instead of into its own views. The documents subsystem installs the
// calls with its panel; until then the panel never shows mail.
struct MailPanelCalls {
    std::function<bool()> showingMail;
    // The message's text into the panel's editor, its HTML view hidden.
    std::function<void(const QString& text)> showText;
    // The message's HTML into the panel's HTML view, the editor hidden.
    std::function<void(const QString& html)> showHtml;
};
void setMailPanelCalls(MailPanelCalls calls);
bool mailPanelShowingMail();
void mailPanelShowText(const QString& text);
void mailPanelShowHtml(const QString& html);

// The mail window as the document panel reaches it through the window
// registry (name "Mail").
class MailViewerEntry {
public:
    virtual ~MailViewerEntry() = default;
    // Shows the selected message: in the panel while it shows mail.
    virtual void SubGetContentType() = 0;
};

} // namespace zarno::core

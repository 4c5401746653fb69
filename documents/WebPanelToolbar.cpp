// The browser toolbar: its buttons and menus and the page commands they
// give.

#include "documents/WebPanel.h"

#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "documents/WebRules.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Toolbar.h"
#include "platform/WebView.h"

#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace zarno::documents {

void WebPanel::buildToolbar()
{
    const QList<QToolButton*> buttons = addToolButtons(
        *m_webToolbar, style(),
        {{"Go", nullptr, "go-jump", QStyle::SP_CommandLink, true},
         {"Previous", "Previous", "go-previous", QStyle::SP_ArrowBack, false},
         {"Next", "Next", "go-next", QStyle::SP_ArrowForward, false},
         {"Home", "Home", "go-home", QStyle::SP_DirHomeIcon, false},
         {"Stop", "Stop", "process-stop", QStyle::SP_BrowserStop, false},
         {"Reload", "Reload", "view-refresh", QStyle::SP_BrowserReload, false},
         {"Favorites", "NVX favorites", "bookmarks", QStyle::SP_DirLinkIcon, true},
         {"Close", "Close browser", "window-close", QStyle::SP_TitleBarCloseButton, false}});
    for (QToolButton* button : buttons)
        button->installEventFilter(this);
    static const std::pair<const char*, const char*> goMenu[] = {
        {"&Search the Web", "Search"},
        {"&Clear history", "Clear history"},
        {"-", ""},
        {"&Print...", "Print"},
        {"&Properties", "Props"},
        {"-", ""},
        {"Save &As...", "Save"}};
    for (const auto& [caption, key] : goMenu)
        m_webToolbar->addMenuEntry(1, QString::fromLatin1(caption), QString::fromLatin1(key));
    static const std::pair<const char*, const char*> favMenu[] = {{"&Add new group", "New group"},
                                                                  {"Add Web address", "Add web"},
                                                                  {"-", ""},
                                                                  {"Edit group name", "Edit group"},
                                                                  {"-", ""},
                                                                  {"&Delete ...", "Delete"}};
    for (const auto& [caption, key] : favMenu)
        m_webToolbar->addMenuEntry(7, QString::fromLatin1(caption), QString::fromLatin1(key));
    m_webToolbar->installEventFilter(this);
}

void WebPanel::WebToolbar_ButtonClick(int button)
{
    const QString key = m_webToolbar->buttonKey(button);
    if (key == QLatin1String("Go"))
        m_web->navigate(m_cmbUrl->currentText());
    else if (key == QLatin1String("Previous"))
        m_web->goBack();
    else if (key == QLatin1String("Next"))
        m_web->goForward();
    else if (key == QLatin1String("Home"))
        m_web->goHome();
    else if (key == QLatin1String("Stop"))
        m_web->stop();
    else if (key == QLatin1String("Reload"))
        m_web->reload();
    else if (key == QLatin1String("Favorites")) {
        if (m_favGrid->isVisible()) {
            showList(false);
        } else {
            if (m_favGrid->rows() < 2)
                SubLoadWebList();
            showList(true);
        }
    } else if (key == QLatin1String("Close"))
        core::SubEnd2ndWindow();
}

void WebPanel::WebToolbar_ButtonDropDown(int /*button*/)
{
    const int row = m_favGrid->row();
    const QString keyCell = row >= 0 ? m_favGrid->textMatrix(row, GroupedList::KeyCol) : QString();
    const QString groupCell =
        row >= 0 ? m_favGrid->textMatrix(row, GroupedList::GroupKeyCol) : QString();
    for (const QString& step : favoritesMenuSteps(keyCell, groupCell, m_web->locationUrl()))
        core::SubSetToolbarButtons(*m_webToolbar, step, 7, 0);
}

void WebPanel::WebToolbar_ButtonMenuClick(int /*button*/, QAction* entry)
{
    const QString key = Toolbar::entryKey(entry);
    if (key == QLatin1String("Search"))
        m_web->goSearch();
    else if (key == QLatin1String("Clear history"))
        SubClearHistory();
    else if (key == QLatin1String("Print"))
        printPage();
    else if (key == QLatin1String("Save"))
        savePage();
    else if (key == QLatin1String("Props"))
        showProperties();
    else if (key == QLatin1String("Edit group"))
        SubShowURLEdit();
    else if (key == QLatin1String("New group"))
        SubNewWebGroup();
    else if (key == QLatin1String("Delete"))
        SubDeleteWeb();
    else if (key == QLatin1String("Add web"))
        SubAddWeb();
}

void WebPanel::WebToolbar_MouseDown()
{
    m_txtWeb->hide();
}

void WebPanel::printPage()
{
    if (m_web->locationUrl().isEmpty())
        return;
    const auto choice = dialogs::printDialog(this);
    if (!choice)
        return;
    m_web->print(*choice);
}

void WebPanel::savePage()
{
    if (m_web->locationUrl().isEmpty())
        return;
    const QStringList filters{QStringLiteral("Web page, complete (*.htm *.html)"),
                              QStringLiteral("Web page, HTML only (*.htm *.html)")};
    QString name = m_web->locationName().trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const auto choice = dialogs::saveFileDialog(this, QStringLiteral("Save Web Page"),
                                                (name.isEmpty() ? QStringLiteral("page") : name) +
                                                    QStringLiteral(".html"),
                                                filters, filters.first());
    if (choice)
        m_web->saveAs(choice->path, choice->filter != filters.at(1));
}

void WebPanel::showProperties()
{
    const QString cr = QStringLiteral("\r");
    dialogs::msgBox(QStringLiteral("Title: ") + m_web->locationName() + cr +
                        QStringLiteral("Address: ") + m_web->locationUrl() + cr +
                        (m_web->isSecure() ? QStringLiteral("Connection: secure")
                                           : QStringLiteral("Connection: not secure")),
                    dialogs::vbInformation, QStringLiteral("Properties"));
}

} // namespace zarno::documents

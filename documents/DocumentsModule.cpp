#include "documents/DocumentsModule.h"

#include "core/BrowserPanel.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/MenuCommands.h"
#include "core/SecondWindow.h"
#include "documents/WebPanel.h"
#include "documents/WordPanel.h"
#include "platform/HoldToDrag.h"
#include "platform/WebView.h"

#include <QCoreApplication>
#include <QPointer>

namespace zarno::documents {

void registerSchema()
{
    core::registerSchemaStep(8, QStringLiteral(":/sql/documents/008_documents.sql"));
}

HoldToDrag& mainDragTimer()
{
    static HoldToDrag timer;
    return timer;
}

WebPanel* webPanel()
{
    static QPointer<QWidget> builtFor;
    core::MainFrame* frame = core::MainFrame::instance();
    if (!frame)
        return nullptr;
    WebPanel* panel = WebPanel::instance();
    if (panel && builtFor == frame->widget())
        return panel;
    auto* area = frame->widget()->findChild<QWidget*>(QStringLiteral("BrowserPanel"));
    if (!area)
        return nullptr;
    panel = new WebPanel(area, mainDragTimer());
    WebPanel::setInstance(panel);
    builtFor = frame->widget();
    return panel;
}

WordPanel* wordPanel()
{
    static QPointer<QWidget> builtFor;
    core::MainFrame* frame = core::MainFrame::instance();
    if (!frame)
        return nullptr;
    WordPanel* panel = WordPanel::instance();
    if (panel && builtFor == frame->widget())
        return panel;
    auto* area = frame->widget()->findChild<QWidget*>(QStringLiteral("WordPanel"));
    if (!area)
        return nullptr;
    panel = new WordPanel(area, mainDragTimer());
    WordPanel::setInstance(panel);
    builtFor = frame->widget();
    return panel;
}

namespace {

bool panelShown()
{
    WebPanel* panel = WebPanel::instance();
    return panel && panel->parentWidget() && panel->parentWidget()->isVisible();
}

} // namespace

void registerModule()
{
    registerSchema();
    core::registerMenuCommand(QStringLiteral("Web"), [] {
        if (WebPanel* panel = webPanel())
            panel->openPanel();
    });
    core::setBrowserPanelCalls(core::BrowserPanelCalls{
        panelShown,
        [](const QString& address) {
            if (WebPanel* panel = webPanel())
                panel->navigateTo(address);
        },
        [] {
            return WebPanel::instance() ? WebPanel::instance()->CmbURL()->currentText() : QString();
        },
        [] {
            if (WebPanel* panel = WebPanel::instance())
                panel->Web()->stop();
        },
        [] {
            if (panelShown())
                WebPanel::instance()->SubFormatBrowser();
        }});
    core::addLogoutHook([] {
        if (WebPanel* panel = WebPanel::instance())
            panel->clearForLogout();
    });
    core::registerMenuCommand(QStringLiteral("Word"), [] {
        if (WordPanel* panel = wordPanel())
            panel->openPanel();
    });
    core::addLeaveCheck([] {
        WordPanel* panel = WordPanel::instance();
        return !panel || panel->programEnding();
    });
    core::addLogoutHook([] {
        if (WordPanel* panel = WordPanel::instance())
            panel->clearForLogout();
    });
    // Unsaved changes are offered for saving before the program ends.
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, [] {
            if (WordPanel* panel = WordPanel::instance())
                panel->programEnding();
        });
}

} // namespace zarno::documents

// The entry point of the web engine plugin that the programs load on first
// use (platform/WebEngineLoader.h). Its own symbols are few: what it needs of
// the platform layer it takes from the program that loads it.

#include "platform/MailHtmlView.h"
#include "platform/WebView.h"
#include "platform/web/EngineMailHtmlView.h"
#include "platform/web/EngineWebView.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// QtGui's own, exported but not in its public headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine reads its GL settings off the context that every later context
// shares; without one its first view brings the process down. The
// application object makes that context only when Qt::AA_ShareOpenGLContexts
// is set before it exists, which costs every start the GL stack; it is made
// here instead, before the engine's first view, which then shares it. Where
// the platform has no GL (the offscreen platform) the context cannot be
// created, and the engine draws without GL, as it does when the application
// object's attempt fails the same way.
void shareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

extern "C" Q_DECL_EXPORT bool zarnoStartWebEngine(zarno::WebViewFactory* webView,
                                                  zarno::MailHtmlViewFactory* mailView)
{
    shareGlContexts();
    zarno::prepareWebEngineSandbox();
    *webView = [](QWidget* parent) {
        return zarno::createEngineWebView(parent);
    };
    *mailView = [](QWidget* parent) {
        return zarno::createEngineMailHtmlView(parent);
    };
    return true;
}

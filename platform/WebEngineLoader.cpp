#include "platform/WebEngineLoader.h"

#include "platform/MailHtmlView.h"
#include "platform/WebView.h"

#include <QLibrary>
#include <QVBoxLayout>

#include <cstdio>

namespace zarno {

namespace {

// What the plugin's entry point hands back.
using StartWebEngine = bool (*)(WebViewFactory* webView, MailHtmlViewFactory* mailView);

struct Engine {
    QString folder;
    bool tried = false;
    bool loaded = false;
    WebViewFactory webView;
    MailHtmlViewFactory mailView;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// The engine warns, as it loads, that it was not set up before the
// application object; that is by design here, and the warning is dropped.
QtMessageHandler g_previousHandler = nullptr;

void quietLoadHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool loadEngine()
{
    Engine& e = engine();
    if (e.tried)
        return e.loaded;
    e.tried = true;
    QLibrary library(e.folder + QStringLiteral("/libzarno_webengine.so"));
    // Every symbol now: a plugin that does not fit this program fails here,
    // not at some later call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    g_previousHandler = qInstallMessageHandler(quietLoadHandler);
    const bool loaded = library.load();
    qInstallMessageHandler(g_previousHandler);
    const auto start = reinterpret_cast<StartWebEngine>(library.resolve("zarnoStartWebEngine"));
    if (!loaded || !start || !start(&e.webView, &e.mailView)) {
        std::fprintf(stderr, "ZARNO: the web engine could not be loaded: %s\n",
                     qPrintable(library.errorString()));
        return false;
    }
    e.loaded = true;
    return true;
}

// An HTML mail view that loads the engine only when a message is shown.
class DeferredMailHtmlView : public MailHtmlView {
public:
    explicit DeferredMailHtmlView(QWidget* parent) : MailHtmlView(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    void showMessageHtml(const QString& html) override
    {
        if (!m_view) {
            m_view = loadEngine() ? engine().mailView(this) : createTextMailHtmlView(this);
            m_layout->addWidget(m_view);
            connect(m_view, &MailHtmlView::messageShown, this, &MailHtmlView::messageShown);
        }
        m_view->showMessageHtml(html);
    }
    QString messageHtml() const override { return m_view ? m_view->messageHtml() : QString(); }

private:
    QVBoxLayout* m_layout = nullptr;
    MailHtmlView* m_view = nullptr;
};

} // namespace

void useWebEnginePlugin(const QString& folder)
{
    engine().folder = folder;
    setWebViewFactory([](QWidget* parent) -> WebView* {
        if (loadEngine())
            return engine().webView(parent);
        return new FakeWebView(parent);
    });
    setMailHtmlViewFactory([](QWidget* parent) { return new DeferredMailHtmlView(parent); });
}

bool webEngineLoaded()
{
    return engine().loaded;
}

} // namespace zarno

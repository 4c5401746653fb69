#include "platform/WebView.h"

namespace zarno {

namespace {

WebViewFactory& factory()
{
    static WebViewFactory installed;
    return installed;
}

QString pageSetting(const char* name)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? QStringLiteral("about:blank") : value;
}

} // namespace

void setWebViewFactory(WebViewFactory installed)
{
    factory() = std::move(installed);
}

WebView* createWebView(QWidget* parent)
{
    if (factory())
        return factory()(parent);
    return new FakeWebView(parent);
}

QString webHomePage()
{
    return pageSetting("ZARNO_HOME_PAGE");
}

QString webSearchPage()
{
    return pageSetting("ZARNO_SEARCH_PAGE");
}

void FakeWebView::navigate(const QString& address)
{
    m_calls << QStringLiteral("navigate");
    m_navigations << address;
    m_pending = address;
    if (m_autoComplete)
        complete();
}

void FakeWebView::complete(const QString& title, const QString& address)
{
    const QString url = address.isEmpty() ? m_pending : address;
    m_pending.clear();
    m_url = url;
    m_title = title;
    Q_EMIT secureLockChanged(isSecure() ? Secure : NotSecure);
    Q_EMIT documentComplete(url);
}

bool FakeWebView::printToPdf(const QString& path)
{
    m_calls << QStringLiteral("pdf:") + path;
    Q_EMIT printFinished(true);
    return true;
}

bool FakeWebView::printOnPrinter(const QString& printerName)
{
    m_calls << QStringLiteral("print:") + printerName;
    Q_EMIT printFinished(true);
    return true;
}

bool FakeWebView::saveAs(const QString& path, bool complete)
{
    m_calls << (complete ? QStringLiteral("save-complete:") : QStringLiteral("save-html:")) + path;
    Q_EMIT saveFinished(true);
    return true;
}

void FakeWebView::openProfile(const QString& folder)
{
    m_calls << QStringLiteral("profile:") + folder;
    m_profile = folder;
    m_url.clear();
    m_title.clear();
    m_pending.clear();
}

} // namespace zarno

#include "platform/web/EngineMailHtmlView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace zarno {

namespace {

// Every request but the message's own page is refused: no image, frame,
// style sheet or redirect reaches any server, local files included.
class MessageOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const bool page = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                          info.requestUrl().scheme() == QLatin1String("data");
        info.block(!page);
    }
};

// The view shows what it was given and goes nowhere else.
class MessagePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    bool m_expectMessage = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        const bool ok = m_expectMessage && url.scheme() == QLatin1String("data");
        m_expectMessage = false;
        return ok;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class EngineMailHtmlView : public MailHtmlView {
public:
    explicit EngineMailHtmlView(QWidget* parent) : MailHtmlView(parent)
    {
        // A profile of its own, kept in memory only, so no cookie or cache
        // of the browser is shared with a message.
        m_profile = new QWebEngineProfile(this);
        m_profile->setUrlRequestInterceptor(new MessageOnlyInterceptor(m_profile));
        m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* s = m_profile->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadImages, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        m_view = new QWebEngineView(this);
        m_page = new MessagePage(m_profile, m_view);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        // One report per message: a refused refresh or navigation is none.
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (!m_pending)
                return;
            m_pending = false;
            Q_EMIT messageShown(ok);
        });
    }
    ~EngineMailHtmlView() override
    {
        // The page goes before the profile it uses.
        delete m_view;
    }
    void showMessageHtml(const QString& html) override
    {
        m_html = html;
        m_page->m_expectMessage = true;
        m_pending = true;
        m_page->setHtml(html);
    }
    QString messageHtml() const override { return m_html; }
    QWebEnginePage* page() const { return m_page; }

private:
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    MessagePage* m_page = nullptr;
    QString m_html;
    bool m_pending = false;
};

} // namespace

MailHtmlView* createEngineMailHtmlView(QWidget* parent)
{
    return new EngineMailHtmlView(parent);
}

void installEngineMailHtmlView()
{
    setMailHtmlViewFactory(&createEngineMailHtmlView);
}

} // namespace zarno

#include "platform/web/EngineWebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace zarno {

namespace {

// The engine refuses a page whose certificate does not verify (an unhandled
// error is rejected), so a page that loads over https is a secure one.
bool secureAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("https");
}

void lockDownSettings(QWebEngineSettings* settings)
{
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
}

} // namespace

EngineWebView::EngineWebView(QWidget* parent) : WebView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebEngine"));
    layout->addWidget(m_view);
    openProfile({});
}

EngineWebView::~EngineWebView()
{
    // The page must go before the profile it lives in.
    delete m_view;
    m_view = nullptr;
    delete m_printer;
}

void EngineWebView::openProfile(const QString& folder)
{
    QWebEngineProfile* old = m_profile;
    m_profileFolder = folder;
    if (folder.isEmpty()) {
        m_profile = new QWebEngineProfile(this); // kept in memory only
    } else {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        m_profile = new QWebEngineProfile(QFileInfo(folder).fileName(), this);
        m_profile->setPersistentStoragePath(folder);
        m_profile->setCachePath(folder + QStringLiteral("/cache"));
    }
    lockDownSettings(m_profile->settings());
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                // Only the page saves this browser asked for are written.
                if (!download->isSavePageDownload() || m_savePath.isEmpty()) {
                    download->cancel();
                    return;
                }
                download->accept();
                connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
                        [this, download] {
                            m_savePath.clear();
                            Q_EMIT saveFinished(download->state() ==
                                                QWebEngineDownloadRequest::DownloadCompleted);
                        });
            });

    auto* page = new QWebEnginePage(m_profile, m_view);
    lockDownSettings(page->settings());
    connect(page, &QWebEnginePage::loadFinished, this, &EngineWebView::pageLoaded);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_secure) {
            m_secure = false;
            Q_EMIT secureLockChanged(NotSecure);
        }
    });
    connect(page, &QWebEnginePage::linkHovered, this,
            [this](const QString& link) { Q_EMIT statusTextChanged(link); });
    connect(page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { Q_EMIT printFinished(ok); });
    QWebEnginePage* oldPage = m_view->page();
    m_view->setPage(page);
    if (oldPage && oldPage->parent() == m_view)
        delete oldPage;
    delete old;
    m_secure = false;
}

void EngineWebView::pageLoaded(bool ok)
{
    if (!ok)
        return;
    const QUrl url = m_view->url();
    // Every page tells its state, whatever the one before it was.
    m_secure = secureAddress(url);
    Q_EMIT secureLockChanged(m_secure ? Secure : NotSecure);
    Q_EMIT documentComplete(url.toString());
}

void EngineWebView::navigate(const QString& address)
{
    m_view->setUrl(QUrl::fromUserInput(address));
}

void EngineWebView::goBack()
{
    m_view->back();
}

void EngineWebView::goForward()
{
    m_view->forward();
}

void EngineWebView::goHome()
{
    navigate(webHomePage());
}

void EngineWebView::goSearch()
{
    navigate(webSearchPage());
}

void EngineWebView::stop()
{
    m_view->stop();
}

void EngineWebView::reload()
{
    m_view->reload();
}

QString EngineWebView::locationUrl() const
{
    const QUrl url = m_view->url();
    return url.isEmpty() ? QString() : url.toString();
}

QString EngineWebView::locationName() const
{
    // The engine shows the address as the title of a page without one.
    const QString title = m_view->title();
    return title == locationUrl() || title == m_view->url().toString(QUrl::RemoveScheme) ? QString()
                                                                                         : title;
}

bool EngineWebView::printToPdf(const QString& path)
{
    if (m_view->url().isEmpty())
        return false;
    m_view->page()->printToPdf(path);
    return true;
}

bool EngineWebView::printOnPrinter(const QString& printerName)
{
    if (m_view->url().isEmpty() || m_printer)
        return false;
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPrinterName(printerName);
    connect(
        m_view, &QWebEngineView::printFinished, this,
        [this](bool ok) {
            delete m_printer;
            m_printer = nullptr;
            Q_EMIT printFinished(ok);
        },
        Qt::SingleShotConnection);
    m_view->print(m_printer);
    return true;
}

bool EngineWebView::saveAs(const QString& path, bool complete)
{
    if (m_view->url().isEmpty() || !m_savePath.isEmpty())
        return false;
    m_savePath = path;
    m_view->page()->save(path, complete ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                        : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    return true;
}

namespace {

QtMessageHandler g_previousHandler = nullptr;
bool g_quietInstalled = false;

// The engine says that we turned its sandbox off, which we know: nothing
// else it says is held back.
void quietAboutOurSandbox(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtInfoMsg && text == QLatin1String("Sandboxing disabled by user."))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

void prepareWebEngineSandbox()
{
    // The engine's sandbox refuses to run as root; anyone else keeps it.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (!g_quietInstalled) {
            g_previousHandler = qInstallMessageHandler(quietAboutOurSandbox);
            g_quietInstalled = true;
        }
    }
    // The engine's report of its graphics set-up on every start is no news
    // to a user; QT_LOGGING_RULES can still ask for it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void prepareWebEngine()
{
    prepareWebEngineSandbox();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

WebView* createEngineWebView(QWidget* parent)
{
    return new EngineWebView(parent);
}

void installEngineWebView()
{
    setWebViewFactory(&createEngineWebView);
}

} // namespace zarno

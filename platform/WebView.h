#pragma once

#include "platform/FileDialogs.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace zarno {

// The built-in browser as the windows use it: the calls they make on it and
// the three events it raises. The program installs the real engine at
// start-up; anywhere else (tests) a fake stands in.
class WebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // A page's security as the events report it.
    enum SecureLock : int { NotSecure = 0, Secure = 6 };

    virtual void navigate(const QString& address) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goHome() = 0;
    virtual void goSearch() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;

    // The address and title of the page shown; empty when none is.
    virtual QString locationUrl() const = 0;
    virtual QString locationName() const = 0;
    virtual bool isSecure() const = 0;

    // Prints the page as the print dialog was answered: into a PDF file or
    // on a printer, in its orientation, pages and copies; false when nothing
    // was started.
    virtual bool print(const dialogs::PrintChoice& choice) = 0;
    // Saves the page with everything it shows (complete), or its HTML only.
    virtual bool saveAs(const QString& path, bool complete) = 0;

    // The folder of the user's own cookies, cache and page history; an empty
    // folder keeps nothing on disk. Leaves a blank page.
    virtual void openProfile(const QString& folder) = 0;
    virtual QString profileFolder() const = 0;

Q_SIGNALS:
    // A page of the main frame loaded successfully.
    void documentComplete(const QString& address);
    void secureLockChanged(int state);
    void statusTextChanged(const QString& text);
    // A print or save finished; false when it failed.
    void printFinished(bool ok);
    void saveFinished(bool ok);
};

using WebViewFactory = std::function<WebView*(QWidget* parent)>;
// Chosen once at start-up; without one, the fake is made.
void setWebViewFactory(WebViewFactory factory);
WebView* createWebView(QWidget* parent);

// The home and search pages: the settings ZARNO_HOME_PAGE and
// ZARNO_SEARCH_PAGE, "about:blank" when unset.
QString webHomePage();
QString webSearchPage();

// Stands in for the browser in tests: records the calls and raises the
// events when told to.
class FakeWebView : public WebView {
    Q_OBJECT
public:
    using WebView::WebView;

    void navigate(const QString& address) override;
    void goBack() override { m_calls << QStringLiteral("back"); }
    void goForward() override { m_calls << QStringLiteral("forward"); }
    void goHome() override { navigate(webHomePage()); }
    void goSearch() override { navigate(webSearchPage()); }
    void stop() override { m_calls << QStringLiteral("stop"); }
    void reload() override { m_calls << QStringLiteral("reload"); }
    QString locationUrl() const override { return m_url; }
    QString locationName() const override { return m_title; }
    bool isSecure() const override { return m_url.startsWith(QLatin1String("https:")); }
    bool print(const dialogs::PrintChoice& choice) override;
    bool saveAs(const QString& path, bool complete) override;
    void openProfile(const QString& folder) override;
    QString profileFolder() const override { return m_profile; }
    const dialogs::PrintChoice& lastPrint() const { return m_lastPrint; }

    // Completes the pending navigation (or a given address) with a title.
    void complete(const QString& title = {}, const QString& address = {});
    // The navigation fails: nothing completes.
    void fail() { m_pending.clear(); }
    void hover(const QString& link) { Q_EMIT statusTextChanged(link); }

    // When set, every navigation completes at once with this title.
    void setAutoComplete(bool on) { m_autoComplete = on; }
    QStringList calls() const { return m_calls; }
    QStringList navigations() const { return m_navigations; }
    void clearCalls()
    {
        m_calls.clear();
        m_navigations.clear();
    }

private:
    QString m_url;
    QString m_title;
    QString m_pending;
    QString m_profile;
    QStringList m_calls;
    dialogs::PrintChoice m_lastPrint;
    QStringList m_navigations;
    bool m_autoComplete = false;
};

} // namespace zarno

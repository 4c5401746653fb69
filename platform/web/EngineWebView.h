#pragma once

#include "platform/WebView.h"

class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

namespace zarno {

// The built-in browser on the desktop's web engine. Each user browses in a
// profile of their own, so no user sees another's cookies or history; page
// scripts never reach local files.
class EngineWebView : public WebView {
    Q_OBJECT
public:
    explicit EngineWebView(QWidget* parent = nullptr);
    ~EngineWebView() override;

    void navigate(const QString& address) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void goSearch() override;
    void stop() override;
    void reload() override;
    QString locationUrl() const override;
    QString locationName() const override;
    bool isSecure() const override { return m_secure; }
    bool printToPdf(const QString& path) override;
    bool printOnPrinter(const QString& printerName) override;
    bool saveAs(const QString& path, bool complete) override;
    void openProfile(const QString& folder) override;
    QString profileFolder() const override { return m_profileFolder; }

    QWebEngineView* view() const { return m_view; }

private:
    void pageLoaded(bool ok);

    QWebEngineView* m_view = nullptr;
    QWebEngineProfile* m_profile = nullptr;
    QString m_profileFolder;
    QPrinter* m_printer = nullptr;
    QString m_savePath;
    bool m_secure = false;
};

// The engine's sandbox turned off when the program runs as root; before the
// engine starts.
void prepareWebEngineSandbox();
WebView* createEngineWebView(QWidget* parent);

// For a program that links the engine (the tests): call before the
// application object exists, which then builds the shared GL contexts the
// engine needs; then install the engine as the web view.
void prepareWebEngine();
void installEngineWebView();

} // namespace zarno

#include "platform/WebView.h"

#include <QPrinter>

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

bool FakeWebView::print(const dialogs::PrintChoice& choice)
{
    m_calls << (choice.pdfPath.isEmpty() ? QStringLiteral("print:") + choice.printerName
                                         : QStringLiteral("pdf:") + choice.pdfPath);
    m_lastPrint = choice;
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

// Beside the view: every program that loads the engine links this file, and
// the engine prints with it too.
namespace zarno::dialogs {

void applyPrintChoice(QPrinter& printer, const PrintChoice& choice)
{
    if (!choice.pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfPath);
    } else {
        printer.setPrinterName(choice.printerName);
    }
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (choice.fromPage > 0 && choice.toPage >= choice.fromPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(choice.fromPage, choice.toPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    printer.setCopyCount(std::max(1, choice.copies));
    printer.setCollateCopies(choice.collate);
}

} // namespace zarno::dialogs

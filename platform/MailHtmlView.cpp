#include "platform/MailHtmlView.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace zarno {

namespace {

MailHtmlViewFactory& factory()
{
    static MailHtmlViewFactory f;
    return f;
}

// Qt's own HTML widget, with every resource refused and links inert.
class ClosedTextBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

class TextMailHtmlView : public MailHtmlView {
public:
    explicit TextMailHtmlView(QWidget* parent) : MailHtmlView(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_browser = new ClosedTextBrowser(this);
        m_browser->setOpenLinks(false);
        m_browser->setOpenExternalLinks(false);
        layout->addWidget(m_browser);
    }
    void showMessageHtml(const QString& html) override
    {
        m_html = html;
        m_browser->setHtml(html);
        Q_EMIT messageShown(true);
    }
    QString messageHtml() const override { return m_html; }

private:
    ClosedTextBrowser* m_browser;
    QString m_html;
};

} // namespace

void setMailHtmlViewFactory(MailHtmlViewFactory f)
{
    factory() = std::move(f);
}

MailHtmlView* createMailHtmlView(QWidget* parent)
{
    if (factory())
        return factory()(parent);
    return createTextMailHtmlView(parent);
}

MailHtmlView* createTextMailHtmlView(QWidget* parent)
{
    return new TextMailHtmlView(parent);
}

} // namespace zarno

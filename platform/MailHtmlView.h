#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zarno {

// Shows one HTML mail message and nothing else: no script runs, nothing is
// loaded from anywhere, and the view never leaves the message.
class MailHtmlView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void showMessageHtml(const QString& html) = 0;
    virtual QString messageHtml() const = 0;

Q_SIGNALS:
    void messageShown(bool ok);
};

using MailHtmlViewFactory = std::function<MailHtmlView*(QWidget* parent)>;
// Chosen once at start-up; without one, a text browser that loads nothing
// shows the message.
void setMailHtmlViewFactory(MailHtmlViewFactory factory);
MailHtmlView* createMailHtmlView(QWidget* parent);
// The view used without a factory: rich text that loads nothing.
MailHtmlView* createTextMailHtmlView(QWidget* parent);

} // namespace zarno

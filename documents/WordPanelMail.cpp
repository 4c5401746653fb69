// The document panel and mail: sending the document as an attachment of a
// quick mail, and showing the mail window's current message in the panel.

#include "core/ChildWindow.h"
#include "core/MailPanel.h"
#include "core/QuickMailEntry.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentRules.h"
#include "documents/RichEdit.h"
#include "documents/WordPanel.h"
#include "platform/Dialogs.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

namespace zarno::documents {

namespace {

const QString kComposer = QStringLiteral("SimpleMail");
const QString kMailWindow = QStringLiteral("Mail");
const QString kDocumentFile = QStringLiteral("QVRTF___.RTF");

constexpr int kEncodingError = 5544;

core::MailViewerEntry* mailViewer()
{
    return dynamic_cast<core::MailViewerEntry*>(WindowRegistry::instance().find(kMailWindow));
}

// The address of the contact window's shown e-mail box, when it has one.
QString contactWindowAddress()
{
    QWidget* contact = WindowRegistry::instance().find(QStringLiteral("ContactRecP"));
    if (!contact)
        return {};
    // The personal page holds the e-mail box, the business page its own.
    const std::pair<const char*, const char*> pages[] = {{"Frame0", "ContactText3"},
                                                         {"Frame2", "ContactText14"}};
    for (const auto& [frameName, boxName] : pages) {
        auto* frame = contact->findChild<QWidget*>(QString::fromLatin1(frameName));
        if (!frame || !frame->isVisibleTo(contact))
            continue;
        auto* box = contact->findChild<QLineEdit*>(QString::fromLatin1(boxName));
        if (box && !box->text().trimmed().isEmpty())
            return box->text().trimmed();
    }
    return {};
}

} // namespace

bool WordPanel::mailAvailable() const
{
    // The composer encodes what it attaches.
    return WindowRegistry::instance().hasFactory(kComposer);
}

void WordPanel::installMailPanelCalls()
{
    core::MailPanelCalls calls;
    calls.showingMail = [] {
        WordPanel* panel = WordPanel::instance();
        return panel && panel->isVisible() && panel->m_mailMode;
    };
    calls.showText = [](const QString& text) {
        if (WordPanel* panel = WordPanel::instance())
            panel->showMailText(text);
    };
    calls.showHtml = [](const QString& html) {
        if (WordPanel* panel = WordPanel::instance())
            panel->showMailHtml(html);
    };
    core::setMailPanelCalls(std::move(calls));
}

QString WordPanel::askRecipient() const
{
    const QString address = contactWindowAddress();
    if (address.isEmpty())
        return {};
    const int answer =
        dialogs::msgBox(QStringLiteral("Send document to ") + address,
                        dialogs::vbYesNo + dialogs::vbQuestion, QStringLiteral("Send mail"));
    return answer == dialogs::vbYes ? address : QString();
}

void WordPanel::SubMailDocument()
{
    if (!mailAvailable())
        return;
    if (embeddedObjectCount(*m_rtf->document()) > 0) {
        const QString warning =
            QStringLiteral("An embedded object was detected in the document.\r"
                           "It is recomended that the item within the document is send \r\n"
                           "as a seperate attachment.\r\n"
                           "Results for sending the current document format may cause "
                           "unpredictable results!\r\n\r\nCancel mailing operation?");
        if (dialogs::msgBox(warning, dialogs::vbYesNo + dialogs::vbQuestion,
                            QStringLiteral("Mail warning")) == dialogs::vbYes)
            return;
    }
    const QString address = askRecipient();

    core::SubShowChildWindow(core::loadChild(kComposer), false, false);
    auto* composer = dynamic_cast<core::QuickMailEntry*>(core::findChildWindow(kComposer));
    if (!composer)
        return;
    composer->setRecipient(address);

    core::SubCheckTmpMailFolder();
    const QString documentFile = QDir(core::tmpMailFolder()).filePath(kDocumentFile);
    // The copy exists only to be encoded: it goes whatever the outcome, and
    // one that could not be written leaves no stale copy to encode instead.
    if (!writeDocumentFile(documentFile, *m_rtf->document(), true, nullptr))
        QFile::remove(documentFile);
    const bool encoded = composer->addAttachment(documentFile, kDocumentFile);
    QFile::remove(documentFile);
    if (!encoded)
        core::SubShowError(kEncodingError, QStringLiteral("Encoding error"),
                           QStringLiteral("Error during encoding of ") + kDocumentFile + u'!');
}

void WordPanel::followMailWindow()
{
    QWidget* mail = WindowRegistry::instance().find(kMailWindow);
    if (mail && mail != m_mailWindow) {
        m_mailWindow = mail;
        connect(mail, &QObject::destroyed, this, [this] { followMailWindow(); });
    }
    const bool available = m_mailWindow && mailViewer();
    m_optView[1]->setEnabled(available);
    if (!available && m_optView[1]->isChecked()) {
        m_optView[0]->setChecked(true);
        OptView_Click(0);
    }
}

void WordPanel::showMailText(const QString& text)
{
    m_web->hide();
    const RichEdit::ProgramChange shown(*m_rtf);
    m_rtf->setPlainText(text);
    m_rtf->show();
}

void WordPanel::showMailHtml(const QString& html)
{
    {
        const RichEdit::ProgramChange emptied(*m_rtf);
        m_rtf->clear();
    }
    m_rtf->hide();
    m_web->showMessageHtml(html);
    m_web->show();
    m_web->raise();
}

void WordPanel::OptView_Click(int index)
{
    // The mail on show and the document brought back are no edits.
    const RichEdit::ProgramChange switching(*m_rtf);
    if (index == 1) {
        if (!m_optView[1]->isEnabled())
            return;
        // Choosing mail mode again shows the current message again; the
        // document stays held from the first time.
        if (!m_mailMode) {
            m_savedEditorRtf = m_rtf->richText();
            m_deleteBeforeMailMode = m_rtfToolbar->isButtonEnabled(4);
            m_mailMode = true;
        }
        m_rtf->clear();
        m_rtf->setReadOnly(true);
        m_formatFrame->hide();
        core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("3f4f5f6f"), 0, 0);
        if (core::MailViewerEntry* viewer = mailViewer())
            viewer->SubGetContentType();
        return;
    }
    // Leaving mail mode always brings the document back, an empty one too.
    if (m_mailMode) {
        m_mailMode = false;
        m_rtf->setReadOnly(false);
        m_rtf->clear();
        m_rtf->setRichText(m_savedEditorRtf);
        m_savedEditorRtf = QByteArray();
        m_rtfToolbar->setButtonEnabled(4, m_deleteBeforeMailMode);
    }
    m_web->hide();
    m_rtf->show();
    m_rtf->setReadOnly(m_docSource == int(DocSourceKind::Database) && m_loadedMemo <= 0);
    m_rtf->setFocus();
    m_formatFrame->show();
    setDocumentActions();
}

} // namespace zarno::documents

// The mailbox's message viewer: showing a stored message, its attachments
// and the reply.
#include "mail/Mail.h"

#include "core/ChildWindow.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/QuickMailEntry.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "mail/core/MailStore.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Launch.h"
#include "platform/MailHtmlView.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSaveFile>
#include <QTextEdit>
#include <QUrl>

namespace zarno::mail {

namespace {

const QString kNoMail = QStringLiteral("No mail in this view...");

// The stored message of the list's current row; empty when there is none to
// show, after telling the user when it has gone.
std::optional<QByteArray> currentMessage(const FlexGrid& list)
{
    if (list.rows() < 1 || list.row() < 0 || list.textMatrix(list.row(), 0) == kNoMail)
        return std::nullopt;
    std::optional<QByteArray> body;
    try {
        body = MailStore(core::database())
                   .body(core::app().gCurrentUserID, list.textMatrix(list.row(), 1).toLongLong());
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error accessing mail message!"));
        return std::nullopt;
    }
    if (!body)
        dialogs::msgBox(QStringLiteral("Error, not able to locate message!"));
    return body;
}

// The body after the blank line that ends the headers, as it is stored.
QString rawBody(const QByteArray& message)
{
    qsizetype end = message.indexOf("\r\n\r\n");
    if (end >= 0)
        return QString::fromUtf8(message.mid(end + 4));
    end = message.indexOf("\n\n");
    return end >= 0 ? QString::fromUtf8(message.mid(end + 2)) : QString();
}

void emptyFolder(const QString& path)
{
    QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

} // namespace

QString Mail::viewerFolder()
{
    return core::tmpMailFolder() + QStringLiteral("/Viewer");
}

QString Mail::SubDisplayAttachmentCount(int count, const QString& text)
{
    if (count < 1)
        return text;
    return QStringLiteral(" %1 %2\r\n%3\r\n")
               .arg(count)
               .arg(count == 1 ? QStringLiteral("Attachment") : QStringLiteral("Attachments"))
               .arg(QString(40, QLatin1Char('='))) +
           text;
}

void Mail::SubGetContentType()
{
    m_txtMailBody->clear();
    core::SubCheckTmpMailFolder();
    emptyFolder(viewerFolder());
    const std::optional<QByteArray> message = currentMessage(*m_grid[0]);
    if (!message) {
        // The panel shows no message either, not the one before.
        if (core::mailPanelShowingMail())
            core::mailPanelShowText(QString());
        return;
    }
    Uud uud;
    const bool parsed = uud.LoadMessage(*message) == 0;
    const MailBody body = parsed ? uud.body() : MailBody{};
    const bool inPanel = core::mailPanelShowingMail();
    if (body.found && body.html && inPanel) {
        core::mailPanelShowHtml(body.text);
        showListOnly();
        return;
    }
    if (body.found && body.html) {
        m_web->showMessageHtml(body.text);
        m_grid[0]->hide();
        m_txtMailBody->hide();
        m_web->show();
        m_web->raise();
        return;
    }
    const QString text = body.found ? body.text : rawBody(*message);
    const QString shown = SubDisplayAttachmentCount(parsed ? uud.attachmentCount() : 0, text);
    if (inPanel) {
        core::mailPanelShowText(shown);
        showListOnly();
        return;
    }
    m_txtMailBody->setPlainText(shown);
    m_txtMailBody->show();
    m_grid[0]->hide();
    m_grid[2]->hide();
    m_web->hide();
}

void Mail::showListOnly()
{
    // The document panel shows the message: this window keeps its list.
    m_grid[0]->show();
    m_grid[2]->hide();
    m_txtMailBody->hide();
    m_web->hide();
}

void Mail::SubListAttachments()
{
    FlexGrid& grid = *m_grid[2];
    grid.setRows(0);
    grid.setCols(2);
    grid.setColWidthTwips(0, 220);
    grid.setColWidthTwips(1, 4250);
    m_attachmentParts.clear();
    grid.show();
    m_grid[0]->hide();
    m_txtMailBody->hide();
    m_web->hide();
    if (const std::optional<QByteArray> message = currentMessage(*m_grid[0])) {
        if (m_uud.LoadMessage(*message) == 0) {
            const QPixmap icon = QIcon::fromTheme(QStringLiteral("mail-attachment")).pixmap(16);
            for (int i = 0; i < m_uud.PartCount(); ++i) {
                if (m_uud.part(i)->attachment)
                    m_attachmentParts.push_back(i);
            }
            grid.setRows(int(m_attachmentParts.size()));
            for (int row = 0; row < grid.rows(); ++row) {
                grid.setCellPicture(row, 0, icon);
                grid.setTextMatrix(row, 1, m_uud.PartName(m_attachmentParts[row]));
            }
        }
    }
    grid.raise();
    if (grid.rows() > 0) {
        grid.setRow(0);
        grid.setRowSel(0);
        grid.setCol(0);
        grid.setColSel(1);
    }
}

void Mail::SubOpenAttachment()
{
    core::SubCheckTmpMailFolder();
    const QString folder = viewerFolder();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    emptyFolder(folder);
    const int row = m_grid[2]->row();
    if (row < 0 || row >= int(m_attachmentParts.size()))
        return;
    const int part = m_attachmentParts[size_t(row)];
    const QString path = folder + QLatin1Char('/') + safeFileName(m_uud.PartName(part));
    if (m_uud.DecodePart(part, path) != 0) {
        core::SubShowError(5501, QStringLiteral("Decoding error"),
                           QStringLiteral("Unable to complete decoding of attachment!"));
        return;
    }
    // Always as a document for the desktop's opener, never as a program.
    launch::Plan plan;
    plan.route = launch::Route::OpenUrl;
    plan.url = QUrl::fromLocalFile(path);
    launch::start(plan);
}

void Mail::SubSaveAttachment()
{
    const int row = m_grid[2]->row();
    if (row < 0 || row >= int(m_attachmentParts.size()))
        return;
    const int part = m_attachmentParts[size_t(row)];
    const QString name = safeFileName(m_uud.PartName(part));
    // A name with three characters after its first dot proposes that type.
    QString extension;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0 && name.size() - (dot + 1) == 3)
        extension = name.right(4);
    const QStringList filters =
        extension.isEmpty() ? QStringList{QStringLiteral("All files (*)")}
                            : QStringList{extension + QStringLiteral(" (*") + extension +
                                          QLatin1Char(')')};
    const auto choice = dialogs::saveFileDialog(this, QStringLiteral("Save mail attachment"),
                                                QDir::home().filePath(name), filters);
    if (!choice)
        return;
    QString target = choice->path;
    if (!QFileInfo(target).fileName().contains(QLatin1Char('.')))
        target += extension;
    QSaveFile file(target);
    const QByteArray& content = m_uud.part(part)->content;
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
                         file.commit();
    if (!written)
        core::SubShowError(5539, QStringLiteral("File write error"),
                           QStringLiteral("Unable to save mail attachment!"));
}

void Mail::SubReply()
{
    const FlexGrid& list = *m_grid[0];
    const QString address = list.textMatrix(list.row(), 4);
    const QString subject = list.textMatrix(list.row(), 5);
    core::SubShowChildWindow(core::loadChild(QStringLiteral("SimpleMail")), false, false);
    if (auto* quick = dynamic_cast<core::QuickMailEntry*>(
            core::findChildWindow(QStringLiteral("SimpleMail"))))
        quick->SubSetReply(address, subject);
}

} // namespace zarno::mail

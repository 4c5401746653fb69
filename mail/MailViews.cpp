// The mailbox's views: which stored messages the list shows, and how.
#include "mail/Mail.h"

#include "contacts/ContactStore.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QStringDecoder>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace zarno::mail {

namespace {

const QString kEmptyView = QStringLiteral("No mail in this view...");

// Raw mail is mostly ASCII; what is not UTF-8 shows byte for byte.
QString sourceText(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    if (utf8.hasError())
        return QString::fromLatin1(body);
    return text;
}

} // namespace

void Mail::SubFormatMailGrid()
{
    FlexGrid& list = *m_grid[0];
    list.clearRows();
    list.setRows(0);
    list.setCols(6);
    // Two lines of the subject must fit, in whatever font the desktop uses.
    const int rowHeight =
        std::max(twips::toPixels(QSize(0, 460)).height(), 2 * list.fontMetrics().lineSpacing() + 6);
    list.verticalHeader()->setMinimumSectionSize(rowHeight);
    list.verticalHeader()->setDefaultSectionSize(rowHeight);
    list.setColWidthTwips(0, 4800);
    for (int c = 1; c <= 5; ++c)
        list.setColWidthTwips(c, 0);
    list.horizontalHeader()->setStretchLastSection(false);
    m_grid[1]->clearRows();
    m_grid[1]->setRows(0);
}

qint64 Mail::contactFor(const std::optional<QString>& subject) const
{
    return subject ? m_listing.contactFor(*subject) : 0;
}

void Mail::SubViewMailFile(bool todayOnly)
{
    m_gridLoading = true;
    SubFormatMailGrid();
    m_txtMailBody->hide();
    m_grid[2]->hide();
    m_web->hide();
    m_toolbar->button(1)->setIcon(QIcon::fromTheme(m_unreadOnlyView ? QStringLiteral("mail-unread")
                                                                    : QStringLiteral("mail-read")));
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2f"), 0, 0);

    const core::ProgramVariables& g = core::app();
    MailViewFilter filter;
    filter.unreadOnly = m_unreadOnlyView;
    if (todayOnly)
        filter.receivedOn = Clock::instance().today();
    std::vector<MailRow> rows;
    try {
        rows = MailStore(core::database()).view(g.gCurrentUserID, filter);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(), QStringLiteral("Error loading mail file!"));
        m_gridLoading = false;
        return;
    }

    // The rows that show and their contacts first, so that the list is sized once.
    std::vector<std::pair<const MailRow*, qint64>> shown;
    shown.reserve(rows.size());
    for (const MailRow& row : rows) {
        const qint64 contact = contactFor(row.subject);
        if (!g.gOnlyContactMail || contact >= 1)
            shown.emplace_back(&row, contact);
    }
    FlexGrid& list = *m_grid[0];
    list.setRows(0);
    list.setRows(int(shown.size()));
    for (int r = 0; r < int(shown.size()); ++r) {
        const MailRow& row = *shown[size_t(r)].first;
        const qint64 contact = shown[size_t(r)].second;
        list.setTextMatrix(r, 0, row.subject.value_or(QStringLiteral("No subject")));
        list.setTextMatrix(r, 1, QString::number(row.recId));
        list.setTextMatrix(r, 2, row.messageId.value_or(QStringLiteral("No id")));
        list.setTextMatrix(r, 3, QString::number(contact));
        list.setTextMatrix(r, 4, row.replyTo.value_or(QStringLiteral("No reply address")));
        list.setTextMatrix(r, 5, row.subject2.value_or(QStringLiteral("No subject 2")));
        if (row.read)
            list.setCellFontItalic(r, 0, true);
        if (contact > 0) {
            list.setCellBackColor(r, 0, Qt::white);
            list.setCellFontBold(r, 0, true);
        }
    }
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("2t"), 0, 0);
    if (list.rows() == 0) {
        list.setRows(1);
        list.setTextMatrix(0, 0, kEmptyView);
    }
    list.setRow(0);
    list.setRowSel(0);
    m_gridLoading = false;
    if (core::mailPanelShowingMail())
        SubGetContentType();
}

void Mail::SubLoadContacts()
{
    const qint64 user = core::app().gCurrentUserID;
    if (user <= 0)
        return;
    m_listing = ContactMatch();
    try {
        std::vector<std::pair<QString, qint64>> addresses =
            contacts::ContactStore(core::database()).emailsAndIds(user);
        // A contact without an address cannot match; the others still load.
        for (auto& entry : addresses)
            entry.first = entry.first.toLower();
        m_listing = ContactMatch(addresses);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error loading contact email references!"));
    }
}

void Mail::SubMarkMail(int firstRow, int lastRow, bool read)
{
    if (lastRow < firstRow)
        std::swap(firstRow, lastRow);
    const FlexGrid& list = *m_grid[0];
    bool okFirst = false;
    bool okLast = false;
    const qint64 first = list.textMatrix(firstRow, 1).toLongLong(&okFirst);
    const qint64 last = list.textMatrix(lastRow, 1).toLongLong(&okLast);
    if (!okFirst || !okLast) {
        core::SubShowError(13, QStringLiteral("The rows hold no message"),
                           QStringLiteral("Error marking mail!"));
    } else {
        try {
            MailStore(core::database()).markRead(core::app().gCurrentUserID, first, last, read);
        } catch (const db::DbError& e) {
            core::SubShowError(e.number(), e.description(), QStringLiteral("Error marking mail!"));
        }
    }
    SubViewMailFile(false);
}

void Mail::SubViewSource()
{
    const FlexGrid& list = *m_grid[0];
    QString source;
    if (list.rows() >= 1 && list.row() >= 0 && list.textMatrix(list.row(), 0) != kEmptyView) {
        std::optional<QByteArray> body;
        try {
            body =
                MailStore(core::database())
                    .body(core::app().gCurrentUserID, list.textMatrix(list.row(), 1).toLongLong());
        } catch (const db::DbError&) {
        }
        if (body)
            source = sourceText(*body);
        else
            dialogs::msgBox(QStringLiteral("Error, not able to locate message!"));
    }
    if (core::mailPanelShowingMail()) {
        core::mailPanelShowText(source);
        showListOnly();
        return;
    }
    m_txtMailBody->setPlainText(source);
    m_txtMailBody->show();
    m_grid[0]->hide();
    m_grid[2]->hide();
    m_web->hide();
}

} // namespace zarno::mail

// Not a test: what a view change of the mailbox costs over 20,000 messages
// and 10,000 contacts, beside reading the same rows with bare SQL. Run it by
// hand.

#include "BenchTiming.h"
#include "mail/Mail.h"
#include "mail/MailTestDb.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QApplication>

#include <cstdio>

using namespace zarno;
using namespace zarno::mail;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kMessages = 20000;
    constexpr int kContacts = 10000;
    testing::MailTestDb t;
    dialogs::Seam seam;
    {
        db::Transaction tx(t.db());
        for (int i = 0; i < kContacts; ++i) {
            t.db().exec(
                QStringLiteral("INSERT INTO Contacts (UserLink, Name, Email) VALUES (:u, :n, :e)"),
                {{QStringLiteral(":u"), t.user},
                 {QStringLiteral(":n"), QStringLiteral("Contact %1").arg(i)},
                 {QStringLiteral(":e"), QStringLiteral("contact%1@example.org").arg(i)}});
        }
        for (int i = 0; i < kMessages; ++i) {
            // One message in ten is from a contact.
            const QString from =
                i % 10 == 0 ? QStringLiteral("Someone <contact%1@example.org>").arg(i % kContacts)
                            : QStringLiteral("Stranger %1 <stranger%1@example.net>").arg(i);
            t.addMail(QStringLiteral("uid-%1").arg(i),
                      from + QStringLiteral("\r\nSubj:Message number %1").arg(i), i % 3 == 0);
        }
        tx.commit();
    }

    Mail mailbox;
    mailbox.Form_Load();
    const double view = bench::medianMs(7, [&mailbox] { mailbox.SubViewMailFile(false); });
    const double bare = bench::medianMs(7, [&t] {
        db::Statement select = t.db().prepare(QStringLiteral(
            "SELECT * FROM \"Mail messages\" WHERE UserLink = :u ORDER BY RecID DESC"));
        select.bind(QStringLiteral(":u"), t.user);
        int rows = 0;
        while (select.next())
            rows += select.value(QStringLiteral("Subject")).toString().size() > 0;
        if (rows != kMessages)
            std::printf("bare read %d rows\n", rows);
    });
    std::printf("%d messages, %d contacts, %d rows listed\n", kMessages, kContacts,
                mailbox.grid(0)->rows());
    std::printf("view change (store, contact match, list): %8.1f ms\n", view);
    std::printf("bare SQL of the same rows:                %8.1f ms\n", bare);
    std::printf("ratio:                                    %8.2fx\n", view / bare);
    return 0;
}

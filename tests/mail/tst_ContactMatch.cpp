#include "mail/core/ContactMatch.h"

#include <QTest>

using namespace zarno::mail;

using Listing = std::vector<std::pair<QString, qint64>>;
Q_DECLARE_METATYPE(Listing)

class tst_ContactMatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contactOfALine_data();
    void contactOfALine();
};

void tst_ContactMatch::contactOfALine_data()
{
    QTest::addColumn<Listing>("listing");
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("contact");

    const Listing two{{QStringLiteral("ann@example.org"), 1},
                      {QStringLiteral("bob@example.org"), 2}};
    const QString subj = QStringLiteral("\r\nSubj:");
    QTest::newRow("name and address")
        << two << QStringLiteral("Bob B <bob@example.org>") + subj + "Hi" << qint64(2);
    QTest::newRow("bare address") << two << QStringLiteral("ann@example.org") + subj + "Hi"
                                  << qint64(1);
    QTest::newRow("unknown sender, contact named in the subject")
        << two << QStringLiteral("Eve <eve@example.org>") + subj + "about bob@example.org"
        << qint64(0);
    QTest::newRow("a contact's address inside a longer one is no match")
        << Listing{{QStringLiteral("ann@example.org"), 1}}
        << QStringLiteral("Joann <joann@example.org>") + subj + "x" << qint64(0);
    QTest::newRow("letter case counts")
        << two << QStringLiteral("Bob <Bob@Example.org>") + subj + "x" << qint64(0);
    QTest::newRow("outer blanks of a stored address")
        << Listing{{QStringLiteral("  bob@example.org "), 7}}
        << QStringLiteral("Bob <bob@example.org>") + subj + "x" << qint64(7);
    QTest::newRow("blank addresses are skipped")
        << Listing{{QStringLiteral("   "), 9}, {QStringLiteral("bob@example.org"), 2}}
        << QStringLiteral("Bob <bob@example.org>") + subj + "x" << qint64(2);
    QTest::newRow("two senders: the contact first in the list")
        << two << QStringLiteral("Bob <bob@example.org>, Ann <ann@example.org>") + subj + "x"
        << qint64(1);
    QTest::newRow("one address, two contacts: the first")
        << Listing{{QStringLiteral("ann@example.org"), 4}, {QStringLiteral("ann@example.org"), 5}}
        << QStringLiteral("ann@example.org") + subj + "x" << qint64(4);
    QTest::newRow("a '<' in the subject is not the sender's")
        << two << QStringLiteral("Bob <bob@example.org>") + subj + "a <b> c" << qint64(2);
    QTest::newRow("no address in the sender: any contained address")
        << two << QStringLiteral("From=Error ") + subj + "for bob@example.org" << qint64(2);
    QTest::newRow("no address in the sender, none contained")
        << two << QStringLiteral("Undisclosed") + subj + "x" << qint64(0);
    QTest::newRow("no contacts") << Listing{}
                                 << QStringLiteral("Bob <bob@example.org>") + subj + "x"
                                 << qint64(0);
}

void tst_ContactMatch::contactOfALine()
{
    QFETCH(Listing, listing);
    QFETCH(QString, line);
    QFETCH(qint64, contact);
    QCOMPARE(ContactMatch(listing).contactFor(line), contact);
}

QTEST_APPLESS_MAIN(tst_ContactMatch)
#include "tst_ContactMatch.moc"

// The texts of the link, both ways.
#include "tray/LinkTexts.h"

#include <QTest>

using namespace zarno::tray;
using Kind = LinkMessage::Kind;

Q_DECLARE_METATYPE(Kind)

class TestLinkTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("user");

        QTest::newRow("a user") << "7" << Kind::UserId << 7;
        QTest::newRow("another user") << "12" << Kind::UserId << 12;
        QTest::newRow("leading blanks") << "  42" << Kind::UserId << 42;
        QTest::newRow("trailing text") << "12abc" << Kind::UserId << 12;
        QTest::newRow("half rounds up to even") << "3.5" << Kind::UserId << 4;
        QTest::newRow("half rounds down to even") << "2.5" << Kind::UserId << 2;
        QTest::newRow("quit") << "0" << Kind::Quit << 0;
        QTest::newRow("empty text quits") << "" << Kind::Quit << 0;
        QTest::newRow("a letter first quits") << "abc" << Kind::Quit << 0;
        // Why the program's own writes must never reach the parser.
        QTest::newRow("the ready text would quit") << "I am here" << Kind::Quit << 0;
        QTest::newRow("below a half is 0") << "0.4" << Kind::Quit << 0;
        QTest::newRow("main closed") << "-1" << Kind::MainClosed << 0;
        QTest::newRow("logged out") << "-999" << Kind::Ignored << 0;
        QTest::newRow("a negative fraction") << "-1.5" << Kind::Ignored << 0;
        QTest::newRow("just below 0") << "-0.2" << Kind::Ignored << 0;
        QTest::newRow("too large for a user id") << "99999999999" << Kind::Ignored << 0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(int, user);
        QCOMPARE(parseLinkText(text), (LinkMessage{kind, user}));
    }

    void requests()
    {
        QCOMPARE(eventsRequest("12/08/2026", 96), "M012/08/2026096");
        QCOMPARE(eventsRequest("01/31/2004", 0), "M001/31/2004000");
        QCOMPARE(eventsRequest("01/31/2004", 287), "M001/31/2004287");
        QCOMPARE(eventsRequest("", 0), "M0");
        QCOMPARE(windowRequest(1), "M1");
        QCOMPARE(windowRequest(2), "M2");
        QCOMPARE(windowRequest(3), "M3");
    }
};

QTEST_GUILESS_MAIN(TestLinkTexts)
#include "tst_LinkTexts.moc"

#include "documents/WebRules.h"

#include <QTest>

using namespace zarno::documents;

class TestWebRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteRootOfAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("root");
        QTest::newRow("path") << "http://a.com/x/y"
                              << "http://a.com/";
        QTest::newRow("https") << "https://a.com/x"
                               << "https://a.com/";
        QTest::newRow("no slash after host") << "http://a.com"
                                             << "";
        QTest::newRow("blank page") << "about:blank"
                                    << "";
        QTest::newRow("file") << "file:///home/u/p.html"
                              << "file:///";
        QTest::newRow("only slashes") << "///x"
                                      << "";
        QTest::newRow("apostrophe") << "http://o'neil.example/x"
                                    << "http://o'neil.example/";
        QTest::newRow("password") << "http://ann:secret@a.com/x"
                                  << "http://a.com/";
        QTest::newRow("at in path") << "http://a.com/~u@x/y"
                                    << "http://a.com/";
        QTest::newRow("no scheme slash from 2nd char") << "a/b"
                                                       << "a/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void siteRootOfAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, root);
        QCOMPARE(siteRoot(address), root);
    }

    void favoritesMenu_data()
    {
        QTest::addColumn<QString>("keyCell");
        QTest::addColumn<QString>("groupCell");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("steps");
        const QString page = QStringLiteral("http://a.com/");
        QTest::newRow("link row, page shown") << "12"
                                              << "" << page << QStringList{"2f4f6f", "2t", "6t"};
        QTest::newRow("group row, no page") << ""
                                            << "3"
                                            << "" << QStringList{"2f4f6f", "4t", "6t"};
        QTest::newRow("group row, page shown")
            << ""
            << "3" << page << QStringList{"2f4f6f", "4t", "2t", "6t"};
        QTest::newRow("trailing row") << "-1"
                                      << "" << page << QStringList{"2f4f6f", "2t"};
        QTest::newRow("empty list, no page") << ""
                                             << ""
                                             << "" << QStringList{"2f4f6f"};
    }
    void favoritesMenu()
    {
        QFETCH(QString, keyCell);
        QFETCH(QString, groupCell);
        QFETCH(QString, address);
        QFETCH(QStringList, steps);
        QCOMPARE(favoritesMenuSteps(keyCell, groupCell, address), steps);
    }
};

QTEST_GUILESS_MAIN(TestWebRules)
#include "tst_WebRules.moc"

#include "platform/FileDialogs.h"

#include <QTest>

using namespace zarno::dialogs;

class TestFileDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seamAnswersInOrderAndRecords()
    {
        FileSeam seam;
        const QStringList filters{QStringLiteral("Web page (*.html)"),
                                  QStringLiteral("Text (*.txt)")};
        seam.answerFile(QStringLiteral("/tmp/a.txt"), filters.at(1));
        seam.answerCancel();
        seam.answerPrint({QStringLiteral("Office"), {}});

        const auto saved = saveFileDialog(nullptr, QStringLiteral("Save"), QStringLiteral("a.html"),
                                          filters, filters.first());
        QVERIFY(saved);
        QCOMPARE(saved->path, QStringLiteral("/tmp/a.txt"));
        QCOMPARE(saved->filter, filters.at(1));
        QVERIFY(!openFileDialog(nullptr, QStringLiteral("Open"), filters));
        // Nothing queued: a cancel.
        QVERIFY(!openFileDialog(nullptr, QStringLiteral("Open again"), filters));
        const auto printer = printDialog(nullptr);
        QVERIFY(printer);
        QCOMPARE(printer->printerName, QStringLiteral("Office"));
        QVERIFY(!printDialog(nullptr));

        QCOMPARE(seam.shown().size(), 5);
        QCOMPARE(seam.shown().at(0).kind, FileDialogShown::Save);
        QCOMPARE(seam.shown().at(0).selectedFilter, filters.first());
        QCOMPARE(seam.shown().at(0).filters, filters);
        QCOMPARE(seam.shown().at(2).title, QStringLiteral("Open again"));
        QCOMPARE(seam.shown().at(3).kind, FileDialogShown::Print);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_FileDialogs.moc"

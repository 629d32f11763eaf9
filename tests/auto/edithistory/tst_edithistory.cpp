#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"
#include "literalnormalise.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qm::core;

static QStringList sheet(int n, const QString &extra = {})
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral(".s%1 {").arg(i) << QStringLiteral("color: red;")
          << QStringLiteral("}");
    if (!extra.isEmpty())
        l << extra;
    return l;
}

class tst_EditHistory : public QObject
{
    Q_OBJECT
private slots:
    void normalise_data();
    void normalise();
    void normaliseMatchesLiteralOnRandomText();
    void whitespaceOnlyEditsPushNothing();
    void undoRedoRestoreSheetAndSelection();
    void windowOfThousand();
    void redoChainKeptByTheSameChange();
    void staleRedoSnapshotDoesNotSwallowAChange();
    void resetEmptiesEverything();
    void changedStylesComparedExactly_data();
    void changedStylesComparedExactly();
};

void tst_EditHistory::normalise_data()
{
    QTest::addColumn<QString>("text");
    const QString m = UnsupportedMarker;
    QTest::newRow("plain") << "A {\r\ncolor: red;\r\n}\r\n";
    QTest::newRow("semicolon runs") << "a;;;b; ;c;\t;d";
    QTest::newRow("semicolons across a line break") << ";\r\n;";
    QTest::newRow("marker") << "x" + m + "y";
    QTest::newRow("marker in lower case stays") << upperLatin(m).toLower();
    QTest::newRow("marker brought together by a removal") << m.left(20) + m + m.mid(20);
    QTest::newRow("markers sharing the slash") << m + m.mid(1);
    QTest::newRow("tabs and case stay") << "A\t{ B }";
}

void tst_EditHistory::normalise()
{
    QFETCH(QString, text);
    QCOMPARE(NormaliseSheetText(text), literalNormalise(text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(NormaliseSheetLines(lines),
             literalNormalise(lines.join(QStringLiteral("\r\n")) + "\r\n"));
}

void tst_EditHistory::normaliseMatchesLiteralOnRandomText()
{
    // Pieces of the marker, blanks, semicolons and line breaks in random
    // order are where a one-pass version could go wrong.
    const QString m = UnsupportedMarker;
    const QStringList pieces{m,    m.left(3), m.mid(3), m.left(30), m.mid(30), " ", ";",
                             ";;", "\r\n",    "\n",     "\r",       "x",       "/", "*/"};
    QRandomGenerator rng(7);
    for (int round = 0; round < 3000; ++round) {
        QString s;
        for (int k = rng.bounded(12); k > 0; --k)
            s += pieces.at(rng.bounded(pieces.size()));
        QCOMPARE(NormaliseSheetText(s), literalNormalise(s));
    }
}

void tst_EditHistory::whitespaceOnlyEditsPushNothing()
{
    EditHistory h;
    h.PushHistory(sheet(2), 0);
    QStringList edited = sheet(2);
    edited[1] = QStringLiteral("  color:   red;;");
    edited.insert(2, QString());
    edited.insert(2, UnsupportedMarker);
    QVERIFY(!h.SheetChanged(edited));
    edited[1] = QStringLiteral("color: blue;");
    QVERIFY(h.SheetChanged(edited));
    edited[1] = QStringLiteral("color:\tred;"); // a tab is a change
    QVERIFY(h.SheetChanged(edited));
}

void tst_EditHistory::undoRedoRestoreSheetAndSelection()
{
    EditHistory h;
    QVERIFY(!h.canUndo());
    h.PushHistory(sheet(3), 0);
    QVERIFY(!h.canUndo() && !h.canRedo());
    h.PushHistory(sheet(3, "A {"), 2);
    h.PushHistory(sheet(4), 1);
    QCOMPARE(h.Top(), 3);
    QVERIFY(h.canUndo());

    EditHistory::Entry e = h.undo();
    QCOMPARE(e.lines, sheet(3, "A {"));
    QCOMPARE(e.selectedIndex, 2);
    QVERIFY(h.canRedo());
    e = h.undo();
    QCOMPARE(e.lines, sheet(3));
    QCOMPARE(e.selectedIndex, 0);
    QVERIFY(!h.canUndo());
    QCOMPARE(h.RedoCount(), 2);

    e = h.redo();
    QCOMPARE(e.lines, sheet(3, "A {"));
    e = h.redo();
    QCOMPARE(e.lines, sheet(4));
    QVERIFY(!h.canRedo());
}

void tst_EditHistory::windowOfThousand()
{
    EditHistory h;
    h.PushHistory(sheet(1), 0); // the opened sheet
    for (int i = 0; i < 1001; ++i)
        h.PushHistory(sheet(1, QStringLiteral("x%1").arg(i)), 0);
    QCOMPARE(h.Top(), EditHistory::Capacity);
    int undos = 0;
    EditHistory::Entry last;
    while (h.canUndo()) {
        last = h.undo();
        ++undos;
    }
    QCOMPARE(undos, 999);
    // The opened state and the first change dropped off the window.
    QCOMPARE(last.lines, sheet(1, "x1"));
    QCOMPARE(h.RedoCount(), 999);
}

void tst_EditHistory::redoChainKeptByTheSameChange()
{
    EditHistory h;
    h.PushHistory(sheet(1), 0);
    h.PushHistory(sheet(2), 1);
    h.undo();
    // Making again the change that leads to the next snapshot pushes nothing.
    QVERIFY(!h.SheetChanged(sheet(2)));
    QVERIFY(h.canRedo());
}

void tst_EditHistory::staleRedoSnapshotDoesNotSwallowAChange()
{
    EditHistory h;
    h.PushHistory(sheet(1), 0);
    h.PushHistory(sheet(2), 0);
    h.PushHistory(sheet(3), 0);
    h.undo();
    h.undo();
    h.PushHistory(sheet(5), 0); // a new branch: sheet(3) can no longer be redone
    QVERIFY(!h.canRedo());
    // Coming to sheet(3) again is a real change and must be recorded.
    QVERIFY(h.SheetChanged(sheet(3)));
}

void tst_EditHistory::resetEmptiesEverything()
{
    EditHistory h;
    h.PushHistory(sheet(1), 0);
    h.PushHistory(sheet(2), 0);
    h.undo();
    h.reset();
    QCOMPARE(h.Top(), 0);
    QCOMPARE(h.RedoCount(), 0);
    QVERIFY(!h.canUndo() && !h.canRedo());
    // A new sheet equal to an old snapshot still gets its first snapshot.
    QVERIFY(h.SheetChanged(sheet(1)));
}

void tst_EditHistory::changedStylesComparedExactly_data()
{
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("r"); // the one style "r" of the stored sheet, or -1

    // 48 one-line styles "q": three pieces. Text moved from one piece to a
    // far one leaves the comparison text as it was.
    QTest::newRow("same length, same text")
        << QList<int>{15, 32} << QStringList{" q", "q "} << false << -1;
    QTest::newRow("same length, other text")
        << QList<int>{15, 32} << QStringList{"q", "x"} << true << -1;
    QTest::newRow("moved across a piece")
        << QList<int>{15, 32} << QStringList{"qq", ""} << false << -1;
    QTest::newRow("moved, and more changed")
        << QList<int>{15, 32, 40} << QStringList{"qq", "", "r"} << true << -1;
    QTest::newRow("only longer") << QList<int>{15} << QStringList{"qq"} << true << -1;
    // After the first piece grew, a piece of the same length but other text
    // lines up with the stored one shifted.
    QTest::newRow("shifted piece in between")
        << QList<int>{15, 19, 20, 32} << QStringList{"qq", "r", "q", ""} << false << 20;
}

void tst_EditHistory::changedStylesComparedExactly()
{
    QFETCH(QList<int>, styles);
    QFETCH(QStringList, texts);
    QFETCH(bool, changed);
    QFETCH(int, r);
    QStringList lines(48, QStringLiteral("q"));
    if (r >= 0)
        lines[r] = QStringLiteral("r");
    QList<StyleSpan> spans(48);
    for (int i = 0; i < 48; ++i)
        spans[i].closeLine = spans[i].openLine = i;
    EditHistory h;
    h.PushHistory(EditHistory::Sheet{lines, spans}, 0);
    for (qsizetype i = 0; i < styles.size(); ++i)
        lines[styles.at(i)] = texts.at(i);
    QCOMPARE(h.SheetChanged(EditHistory::Sheet{lines, spans, &styles}), changed);
    // The whole comparison agrees.
    QCOMPARE(h.SheetChanged(EditHistory::Sheet{lines, spans}), changed);
}

QTEST_GUILESS_MAIN(tst_EditHistory)
#include "tst_edithistory.moc"

// The sheet controller writes only the lines of the style that changed,
// compares and stores only them in the history, and finds offsets from its
// styles. Proved against the whole-sheet writer and a history of whole
// snapshots, on random edits of a sheet of many styles.
#include "core/session/sheetcontroller.h"
#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm::core;

namespace {

// The history as it was first written: whole snapshots, compared by their
// whole comparison text.
struct WholeHistory
{
    QList<QStringList> stored{QStringList()};
    QList<int> selected{-1};
    int top = 0;
    int redo = 0;

    bool changed(const QStringList &lines) const
    {
        const QString n = NormaliseSheetLines(lines);
        if (n == NormaliseSheetLines(stored.at(top)))
            return false;
        return !(redo > 0 && n == NormaliseSheetLines(stored.at(top + 1)));
    }
    void push(const QStringList &lines, int selectedIndex)
    {
        ++top;
        stored.resize(top);
        selected.resize(top);
        stored.append(lines);
        selected.append(selectedIndex);
        redo = 0;
    }
    void reset() { *this = WholeHistory(); }
};

// Framework-like styles, and the shapes the writer treats on its own: a
// comment before a rule, a nested block, a marker line, "; " prefixes,
// statements, and styles that share their lines as minified sheets do (an
// entry as read starts where the one before it ended).
QByteArray manyStyles(int count)
{
    QByteArray out = "@charset \"UTF-8\";/* head */\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray k = QByteArray::number(i);
        switch (i % 9) {
        case 3:
            out += ".m" + k + "{color:red}.n" + k + " b{top:" + k + "px} /* after */ ";
            break;
        case 4:
            out += "@import url(i" + k + ".css);.i" + k + "{left:0}\r\n";
            break;
        case 0:
            out += "@media print {\r\n  .p" + k + " { color: red; }\r\n}\r\n";
            break;
        case 1:
            out += "/* before " + k + " */\r\n.c" + k + " {\r\ncolor: blue;\r\n}\r\n";
            break;
        case 2:
            out += ".e" + k + " {\r\n}\r\n";
            break;
        default:
            out += ".s" + k + ", .t" + k + " {\r\nmargin: " + k + "px;\r\npadding: 0;\r\n}\r\n";
            break;
        }
    }
    return out + ".last{top:0}/* tail */";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList edited(const QStringList &memo, int kind, int k)
{
    QStringList out = memo;
    switch (kind) {
    case 0:
        out.append(QStringLiteral("x-%1: %1px;").arg(k));
        break;
    case 1:
        if (!out.isEmpty())
            out.removeLast();
        break;
    case 2: // blanks and a doubled semicolon only: no change in substance
        if (!out.isEmpty())
            out.first() = QStringLiteral("  ") + out.first() + QStringLiteral(" ;");
        break;
    case 3:
        out.prepend(UnsupportedMarker);
        break;
    case 4:
        out.append(QStringLiteral("; ; y-%1: 1;").arg(k));
        break;
    case 5:
        out.append(QStringLiteral("/* open %1").arg(k));
        break;
    case 6:
        out.append(QStringLiteral("a%1 {").arg(k));
        break;
    case 7:
        out.clear();
        break;
    default:
        break; // the same lines again
    }
    return out;
}

} // namespace

class tst_SheetRebuild : public QObject
{
    Q_OBJECT

private slots:
    void editsMatchTheWholeRebuild_data();
    void editsMatchTheWholeRebuild();
    void redoSnapshotComparedWhereverItDiffers_data();
    void redoSnapshotComparedWhereverItDiffers();
    void offsetsFollowTheLines();
};

void tst_SheetRebuild::editsMatchTheWholeRebuild_data()
{
    QTest::addColumn<int>("styles");
    QTest::addColumn<int>("seed");
    QTest::newRow("a few styles") << 12 << 1;
    QTest::newRow("more styles than a history page holds") << 1500 << 2;
    QTest::newRow("another run") << 40 << 3;
}

void tst_SheetRebuild::editsMatchTheWholeRebuild()
{
    QFETCH(int, styles);
    QFETCH(int, seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.css"));
    QVERIFY(writeFile(path, manyStyles(styles)));
    SheetController doc(nullptr, nullptr);
    WholeHistory whole;
    bool undoing = false;
    int rebuilds = 0;
    // Every rebuild: the sheet text is the whole writer's, and the history
    // decides as the whole comparison does.
    connect(&doc, &SheetController::sheetLinesChanged, this, [&] {
        if (undoing)
            return;
        ++rebuilds;
        QList<StyleSpan> spans;
        const QStringList lines = RebuildSheetLines(doc.StyleTable(), &spans);
        QCOMPARE(doc.SheetLines(), lines);
        QCOMPARE(doc.styleSpans().size(), spans.size());
        for (qsizetype i = 0; i < spans.size(); ++i) {
            const StyleSpan &a = doc.styleSpans().at(i);
            const StyleSpan &b = spans.at(i);
            QVERIFY(a.openLine == b.openLine && a.openCol == b.openCol &&
                    a.closeLine == b.closeLine && a.closeCol == b.closeCol &&
                    a.endCol == b.endCol);
        }
        if (doc.history().Top() <= 1 && whole.top == 0)
            whole.push(lines, doc.selectedIndex()); // the opened sheet's snapshot
        else if (whole.changed(lines))
            whole.push(lines, doc.selectedIndex());
        QCOMPARE(doc.history().Top(), whole.top);
        QCOMPARE(doc.history().RedoCount(), whole.redo);
    });
    QVERIFY(doc.LoadSheetFile(path));
    QCOMPARE(doc.history().Top(), 1);
    whole.top = 1;
    whole.stored = {QStringList(), doc.SheetLines()};
    whole.selected = {-1, doc.selectedIndex()};

    QRandomGenerator rng{quint32(seed)};
    QHash<int, QStringList> lastApplied;
    for (int step = 0; step < 400; ++step) {
        const int count = doc.StyleTable().Count();
        const int op = int(rng.bounded(100));
        if (op < 12) {
            doc.selectStyle(int(rng.bounded(count)));
        } else if (op < 20) {
            // Typed and left: the next selection takes it into the table, the
            // next rebuild writes it with whatever changed then.
            doc.setMemoLines(edited(doc.memoLines(), int(rng.bounded(9)), step));
            doc.selectStyle(int(rng.bounded(count)));
        } else if (op < 70) {
            QStringList memo = edited(doc.memoLines(), int(rng.bounded(9)), step);
            // Now and then the change undone last time is made again.
            if (op < 26 && lastApplied.contains(doc.selectedIndex()))
                memo = lastApplied.value(doc.selectedIndex());
            lastApplied.insert(doc.selectedIndex(), memo);
            doc.setMemoLines(memo);
            if (op % 2)
                doc.ApplyPanelChange(true);
            else
                doc.applyTypedMemo();
        } else if (op < 80) {
            if (!doc.canUndo())
                continue;
            undoing = true;
            doc.BackEditExecute();
            undoing = false;
            ++whole.redo;
            --whole.top;
            QCOMPARE(doc.SheetLines(), whole.stored.at(whole.top));
            QCOMPARE(doc.selectedIndex(), whole.selected.at(whole.top));
        } else if (op < 88) {
            if (!doc.canRedo())
                continue;
            undoing = true;
            doc.ForeEditExecute();
            undoing = false;
            --whole.redo;
            ++whole.top;
            QCOMPARE(doc.SheetLines(), whole.stored.at(whole.top));
        } else if (op < 93) {
            // A style-list command replaces the table as a whole.
            HMassiv table = doc.StyleTable();
            const int i = int(rng.bounded(count));
            table.styles[i].name += QStringLiteral(".r%1").arg(step);
            doc.replaceTable(table, doc.selectedIndex(), doc.CurrentStyleIndex(),
                             SheetMark::Modified);
            doc.ApplyPanelChange(true);
        } else {
            QVERIFY(doc.writeWorkingCopy());
        }
        QCOMPARE(doc.history().Top(), whole.top);
        QCOMPARE(doc.history().RedoCount(), whole.redo);
        QCOMPARE(doc.history().snapshot(whole.top).lines, whole.stored.at(whole.top));
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(rebuilds > 200);
}

void tst_SheetRebuild::redoSnapshotComparedWhereverItDiffers_data()
{
    QTest::addColumn<bool>("both");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("one of two changes made again: a new step") << false << true;
    QTest::newRow("both made again: redo stays") << true << false;
}

// One step changed two styles far apart (a typed memo is taken along by the
// next change); after an undo, making one of the two changes again is a new
// step, making both leads back to the next snapshot.
void tst_SheetRebuild::redoSnapshotComparedWhereverItDiffers()
{
    QFETCH(bool, both);
    QFETCH(bool, pushed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.css"));
    QVERIFY(writeFile(path, manyStyles(200)));
    SheetController doc(nullptr, nullptr);
    QVERIFY(doc.LoadSheetFile(path));
    // Two styles far apart (statements cannot be edited).
    int near = 0;
    while (doc.isStatement(near))
        ++near;
    int far = 150;
    while (doc.isStatement(far))
        ++far;
    doc.selectStyle(near);
    const QStringList first = edited(doc.memoLines(), 0, 1);
    doc.setMemoLines(first);
    doc.selectStyle(far);
    const QStringList second = edited(doc.memoLines(), 0, 2);
    doc.setMemoLines(second);
    doc.ApplyPanelChange(true);
    QCOMPARE(doc.history().Top(), 2);
    doc.BackEditExecute();
    // Looking at the sheet rebuilds it, unchanged.
    doc.RebuildSheet();
    QCOMPARE(doc.history().RedoCount(), 1);

    if (both) {
        doc.selectStyle(near);
        doc.setMemoLines(first);
    }
    doc.selectStyle(far);
    doc.setMemoLines(second);
    doc.ApplyPanelChange(true);
    QCOMPARE(doc.history().Top(), pushed ? 2 : 1);
    QCOMPARE(doc.history().RedoCount(), pushed ? 0 : 1);
}

void tst_SheetRebuild::offsetsFollowTheLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.css"));
    QVERIFY(writeFile(path, manyStyles(60)));
    SheetController doc(nullptr, nullptr);
    QVERIFY(doc.LoadSheetFile(path));
    QRandomGenerator rng(5);
    for (int round = 0; round < 30; ++round) {
        doc.selectStyle(int(rng.bounded(doc.StyleTable().Count())));
        doc.setMemoLines(edited(doc.memoLines(), int(rng.bounded(9)), round));
        doc.ApplyPanelChange(true);

        const QStringList &lines = doc.SheetLines();
        qsizetype offset = 0;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            QCOMPARE(doc.lineOffset(line), offset);
            const qsizetype column = line % 3 == 0 ? 0 : lines.at(line).size();
            const SheetController::TextPosition p = doc.positionAt(offset + column);
            QCOMPARE(p.line, line);
            QCOMPARE(p.column, column);
            offset += lines.at(line).size() + 1;
        }
        QCOMPARE(doc.sheetLength(), offset - 1);
        QCOMPARE(doc.positionAt(offset + 10).line, lines.size() - 1);
    }
}

QTEST_GUILESS_MAIN(tst_SheetRebuild)
#include "tst_sheetrebuild.moc"

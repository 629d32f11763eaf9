#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"
#include "core/sheet/sheetreader.h"
#include "core/sheet/sheettext.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using namespace qm::core;

// Showing a style in the panel and writing it back must not change what the
// style means in a browser. The check below reads declarations on its own
// (it does not use the parser's tokenizer or its overlap rules).

namespace {

// Passed to every DeclarationsToPanel call here, and sampled from index 1 upward when
// generatedTextIsAFixedPoint picks a family.
const QStringList Fonts = FontFamilyItems({"Arial", "Verdana", "Georgia", "Times"});

struct Decl
{
    QString name;  // lower case, vendor prefix kept
    QString value; // canonical: white space, keyword case and colour spelling normalised
    // Checked as "raw;" substrings of the original block, so spacing below the marker may change
    // but any other spelling change fails.
    QString raw;   // as written, white space removed
};

// Splits a declaration block at top-level ";" outside strings, comments and
// brackets; comments are collected apart.
void readBlock(const QString &text, QList<Decl> *decls, QStringList *comments)
{
    // Text of the declaration being read; comments are replaced in it by one space so the words on
    // either side stay apart.
    QString current;
    // Open parentheses seen; a ";" inside them, as in an unquoted url(a;b), does not end the
    // declaration.
    int depth = 0;
    // A piece that is empty or has no colon, such as the gap in ";;", is dropped; otherwise it is
    // split at its first colon, so "content: "a;b: c"" keeps "b: c" in its value.
    auto flush = [&] {
        const QString piece = current.trimmed();
        current.clear();
        const qsizetype colon = piece.indexOf(':');
        if (piece.isEmpty() || colon < 0)
            return;
        Decl d;
        d.name = piece.left(colon).trimmed().toLower();
        d.value = piece.mid(colon + 1).trimmed();
        d.raw = piece;
        // Removing all white space makes "margin : 0" and "margin:0" the same raw text.
        d.raw.remove(QRegularExpression("\\s"));
        decls->append(d);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An unterminated comment runs to the end of the text; i is set to end - 1 because the
        // loop's ++i steps past it.
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            qsizetype end = text.indexOf("*/", i + 2);
            end = end < 0 ? text.size() : end + 2;
            comments->append(text.mid(i, end - i));
            current += ' ';
            i = end - 1;
        } else if (c == '"' || c == '\'') {
            qsizetype end = text.indexOf(c, i + 1);
            end = end < 0 ? text.size() : end + 1;
            current += text.mid(i, end - i);
            i = end - 1;
        } else if (c == ';' && depth == 0) {
            flush();
        } else {
            if (c == '(')
                ++depth;
            // Clamped at zero so a stray ")" cannot leave depth negative, which would stop every
            // later ";" from splitting.
            if (c == ')')
                depth = qMax(0, depth - 1);
            current += c;
        }
    }
    // Reads a last declaration written without its ";".
    flush();
}

// Lower-cases a word and gives colours one spelling: the sixteen basic colour names become
// six-digit hex, and "#ABC" becomes "#abc" and then "#aabbcc". Keywords such as "Small" or "TOP"
// only lose their case.
QString canonicalColour(const QString &word)
{
    static const QHash<QString, QString> names = {
        {"black", "#000000"},  {"silver", "#c0c0c0"}, {"gray", "#808080"},   {"white", "#ffffff"},
        {"maroon", "#800000"}, {"red", "#ff0000"},    {"purple", "#800080"}, {"fuchsia", "#ff00ff"},
        {"green", "#008000"},  {"lime", "#00ff00"},   {"olive", "#808000"},  {"yellow", "#ffff00"},
        {"navy", "#000080"},   {"blue", "#0000ff"},   {"teal", "#008080"},   {"aqua", "#00ffff"}};
    const QString w = word.toLower();
    if (names.contains(w))
        return names[w];
    // Matched against the lower-cased word, so upper-case hex digits are doubled too.
    static const QRegularExpression shortHex("^#([0-9a-f])([0-9a-f])([0-9a-f])$");
    const auto m = shortHex.match(w);
    if (m.hasMatch())
        return '#' + m.captured(1) + m.captured(1) + m.captured(2) + m.captured(2) + m.captured(3) +
               m.captured(3);
    return w;
}

// White space collapsed (none after ","), keywords and colours in one
// spelling; quoted strings and url() contents keep their letter case.
QString canonicalValue(const QString &value)
{
    QString out;
    QString word;
    // Every word, including an empty one between two separators, goes through canonicalColour
    // before it is appended.
    auto endWord = [&] {
        out += canonicalColour(word);
        word.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Quoted text is copied untouched, so 'Segoe UI' keeps its case and inner space.
        if (c == '"' || c == '\'') {
            endWord();
            qsizetype end = value.indexOf(c, i + 1);
            end = end < 0 ? value.size() : end + 1;
            out += value.mid(i, end - i);
            i = end - 1;
        } else if (value.mid(i, 4).compare("url(", Qt::CaseInsensitive) == 0) {
            endWord();
            const qsizetype end = value.indexOf(')', i);
            out += "url(" + value.mid(i + 4, end < 0 ? -1 : end - i - 4) + ')';
            i = end < 0 ? value.size() : end;
        } else if (c.isSpace() || c == ',' || c == '(' || c == ')' || c == '/') {
            endWord();
            if (c.isSpace()) {
                if (!out.isEmpty() && !out.endsWith(' ') && !out.endsWith(','))
                    out += ' ';
            } else {
                if (out.endsWith(' '))
                    out.chop(1);
                out += c;
            }
        } else {
            word += c;
        }
    }
    endWord();
    // Drops the space a trailing blank would have left.
    return out.trimmed();
}

// The longhands a property sets, so that two declarations overlap when their
// sets meet. Logical sides count for every physical side they may map to.
QSet<QString> longhands(QString name)
{
    // Strips a vendor prefix: "-webkit-text-decoration" becomes "text-decoration"; custom
    // properties starting with "--" are kept.
    if (name.startsWith('-') && !name.startsWith("--"))
        name = name.mid(name.indexOf('-', 1) + 1);
    // Leading "*" and "_" are removed, so "*zoom" counts as "zoom".
    while (name.startsWith('*') || name.startsWith('_'))
        name.remove(0, 1);
    // "*" is the entry overlap treats as meeting every other declaration.
    if (name == "all")
        return {"*"};
    const QStringList sides = {"top", "right", "bottom", "left"};
    // Maps a side suffix to physical sides: empty means all four, block-start or before is top,
    // block-end or after is bottom, other block forms are top and bottom, inline, start and end
    // are left and right, and anything else yields none.
    auto sidesOf = [&](const QString &part) -> QStringList {
        if (part.isEmpty())
            return sides;
        if (sides.contains(part))
            return {part};
        if (part.startsWith("block"))
            return part == "block-start" || part == "before" ? QStringList{"top"}
                   : part == "block-end" || part == "after"  ? QStringList{"bottom"}
                                                             : QStringList{"top", "bottom"};
        if (part.startsWith("inline") || part == "start" || part == "end")
            return {"left", "right"};
        return {};
    };
    QSet<QString> out;
    // "margin" gives all four margin sides and "margin-inline-start" gives margin-left and
    // margin-right; an unknown suffix falls back to the name itself.
    for (const QString box : {"margin", "padding"}) {
        if (name == box || name.startsWith(box + '-')) {
            for (const QString &s : sidesOf(name.mid(box.size() + 1)))
                out.insert(box + '-' + s);
            return out.isEmpty() ? QSet<QString>{name} : out;
        }
    }
    if (name == "inset")
        return {"top", "right", "bottom", "left"};
    // "inset-block" gives top and bottom; an unknown suffix gives an empty set, which overlaps
    // nothing.
    if (name.startsWith("inset-")) {
        for (const QString &s : sidesOf(name.mid(6)))
            out.insert(s);
        return out;
    }
    // Either logical size may be width or height depending on writing mode, so both count as both.
    if (name == "inline-size" || name == "block-size")
        return {"width", "height"};
    // Border names are split into sides and aspects: "border" gives 12 longhands (4 sides by
    // width, style and color), "border-width" gives 4 and "border-top-color" gives 1. So
    // "border-color: red" overlaps "border-top-color: #0f0" on border-top-color.
    if (name == "border" || name.startsWith("border-")) {
        const QStringList aspects = {"width", "style", "color"};
        QStringList parts = name.split('-').mid(1);
        // Radius, image, collapse and spacing are not side-and-aspect properties and stand only
        // for themselves.
        if (!parts.isEmpty() &&
            (parts[0] == "radius" || parts[0] == "image" || parts[0] == "collapse" ||
             parts[0] == "spacing" || parts.last() == "radius"))
            return {name};
        QStringList asp = aspects;
        if (!parts.isEmpty() && aspects.contains(parts.last()))
            asp = {parts.takeLast()};
        const QStringList ss = sidesOf(parts.join('-'));
        for (const QString &s : ss)
            for (const QString &a : asp)
                out.insert("border-" + s + '-' + a);
        return out;
    }
    // line-height is included, so "font: 12px/1.5 serif" and "line-height: normal" must keep their
    // order.
    if (name == "font")
        return {"font-family",  "font-size",   "font-weight", "font-style",
                "font-variant", "line-height", "font-stretch"};
    if (name.startsWith("font-variant"))
        return {"font-variant"};
    if (name == "background")
        return {"background-color",  "background-image",      "background-position",
                "background-repeat", "background-attachment", "background-size",
                "background-origin", "background-clip"};
    if (name.startsWith("background-position"))
        return {"background-position"};
    if (name.startsWith("background-repeat"))
        return {"background-repeat"};
    // overflow, overflow-x and overflow-y all fold into one key and overlap each other;
    // overflow-wrap stays apart.
    if (name == "overflow" || name.startsWith("overflow-"))
        return name == "overflow-wrap" ? QSet<QString>{name} : QSet<QString>{"overflow"};
    if (name.startsWith("text-decoration"))
        return {"text-decoration"};
    return {name};
}

// Example: "margin: 0 auto" and "margin-top: 5px" both set margin-top, so they overlap.
bool overlap(const Decl &a, const Decl &b)
{
    const QSet<QString> x = longhands(a.name), y = longhands(b.name);
    return x.contains("*") || y.contains("*") || x.intersects(y);
}

// What the browser gets for a style: the sheet text of a one-style table.
QString sheetBody(const QStringList &lines)
{
    // Everything but the first and last line of the rebuilt sheet is handed back for readBlock.
    HMassiv table;
    table.styles.append({"x", lines, {}, false});
    QStringList sheet = RebuildSheetLines(table);
    return sheet.mid(1, sheet.size() - 2).join('\n');
}

struct Stats
{
    int styles = 0;
    int declarations = 0;
    int taken = 0;
};

// Parses, regenerates and parses again; checks the fixed point and that the
// browser sees the same declarations in an order that keeps every
// overlapping pair.
void checkStyle(const QString &where, const QStringList &memo, Stats &stats)
{
    const PanelResult first = DeclarationsToPanel(PanelState(), memo, Fonts);
    // A mutable copy is handed over so that any change PanelToDeclarations makes to the state can
    // be checked against first.state at the end.
    PanelState regenerated = first.state;
    const QStringList generated = PanelToDeclarations(regenerated, first.lines);
    // The regenerated text must parse to the same state and lines, a fixed point.
    const PanelResult second = DeclarationsToPanel(PanelState(), generated, Fonts);
    QVERIFY2(second.state == first.state, qPrintable(where));
    QVERIFY2(second.lines == first.lines, qPrintable(where + "\n" + first.lines.join('\n') +
                                                     "\n--\n" + second.lines.join('\n')));
    QVERIFY2(regenerated == first.state, qPrintable(where));

    QList<Decl> before, after;
    QStringList commentsBefore, commentsAfter;
    // The memo as written is compared with the body the browser would get after the second parse;
    // comments must survive in number, order and text.
    readBlock(memo.join('\n'), &before, &commentsBefore);
    readBlock(sheetBody(second.lines), &after, &commentsAfter);
    QCOMPARE(commentsAfter, commentsBefore);

    // Pair every declaration with its counterpart: same name and meaning,
    // the n-th of its kind.
    auto key = [](const Decl &d) { return d.name + '\x1f' + canonicalValue(d.value); };
    // Positions in after, in order for each key, so the n-th of two equal declarations pairs with
    // the n-th one after.
    QHash<QString, QList<int>> places;
    for (int j = 0; j < after.size(); ++j)
        places[key(after[j])].append(j);
    QList<int> position;
    for (const Decl &d : before) {
        // operator[] inserts an empty list for an unseen key, so a declaration with no counterpart
        // fails the check below.
        QList<int> &free = places[key(d)];
        QVERIFY2(!free.isEmpty(), qPrintable(where + ": lost or changed " + d.name + ": " +
                                             d.value + "\n" + second.lines.join('\n')));
        position.append(free.takeFirst());
    }
    // Extra declarations after the round trip are caught here, since the pairing only consumed
    // matches.
    QCOMPARE(after.size(), before.size());
    // Only overlapping pairs must keep their order; others may move. Example: "margin: 0 auto"
    // written before "margin-top: 5px" must still come first.
    for (int i = 0; i < before.size(); ++i)
        for (int j = i + 1; j < before.size(); ++j)
            if (overlap(before[i], before[j]))
                QVERIFY2(position[i] < position[j],
                         qPrintable(where + ": order of " + before[i].name + " and " +
                                    before[j].name + " changed"));

    // What stays below the marker is spelled as it was.
    const qsizetype marker = first.lines.indexOf(UnsupportedMarker);
    int remaining = 0;
    QString original;
    // A ";" is appended after each raw, so a last declaration written without one still matches.
    for (const Decl &d : before)
        original += d.raw + ';';
    if (marker >= 0) {
        QList<Decl> rest;
        QStringList restComments;
        readBlock(first.lines.mid(marker + 1).join('\n'), &rest, &restComments);
        for (const Decl &d : rest)
            QVERIFY2(original.contains(d.raw + ';'), qPrintable(where + ": " + d.raw));
        remaining = int(rest.size());
    }

    ++stats.styles;
    stats.declarations += before.size();
    stats.taken += int(before.size()) - remaining;
}

} // namespace

// realSheets runs once for each row realSheets_data adds; the other two tests build their own
// input.
class tst_PanelRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void realSheets_data();
    void realSheets();
    void generatedTextIsAFixedPoint();
    void randomStyles();
};

// One row for each .css file in the corpus folder, in name order, plus classic.css.
void tst_PanelRoundTrip::realSheets_data()
{
    QTest::addColumn<QString>("path");
    const QString data = QStringLiteral(QM_TEST_DATA_DIR);
    QDir corpus(data + "/corpus");
    for (const QString &f : corpus.entryList({"*.css"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f)) << corpus.filePath(f);
    QTest::newRow("classic.css") << data + "/panelroundtrip/classic.css";
}

void tst_PanelRoundTrip::realSheets()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const HMassiv table = LoadSheetIntoTable(lines);
    Stats stats;
    for (const StyleEntry &style : table.styles) {
        if (style.block)
            continue;
        checkStyle(QFileInfo(path).fileName() + " " + style.name, style.declarations(), stats);
        if (QTest::currentTestFailed())
            return;
    }
    // Fewer than six styles means the corpus was not found or not read.
    QVERIFY(stats.styles > 5);
    qInfo("%d styles, %d declarations, %d shown in the panel", stats.styles, stats.declarations,
          stats.taken);
}

void tst_PanelRoundTrip::generatedTextIsAFixedPoint()
{
    // Whatever the panel holds, what it writes it reads back whole: no
    // remainder, the same lines, the same state.
    QRandomGenerator rng(20240601);
    // Each length field gets a value from this list and a unit caption from Units().
    const QStringList numbers = {"0", "1", "-2", "1.5", ".5", "100", "-0.25"};
    QStringList units;
    for (const UnitInfo &u : Units())
        units.append(u.caption);
    for (int round = 0; round < 300; ++round) {
        PanelState s;
        // Each length field is set with a chance of one in three.
        for (LengthFieldState &f : s.lengths)
            if (rng.bounded(3) == 0)
                f = {true, numbers[rng.bounded(numbers.size())], units[rng.bounded(units.size())],
                     0, 0};
        for (int g = 0; g < ButtonGroupCount; ++g)
            if (rng.bounded(2) == 0)
                s.down[g] = rng.bounded(int(ButtonGroups()[g].buttons.size()));
        for (ColorPairState &c : s.colors)
            if (rng.bounded(2) == 0)
                c = {true, rng.bounded(0x1000000u)};
        s.transparent = rng.bounded(4) == 0;
        if (rng.bounded(2) == 0)
            s.picture = {"img/Pic" + QString::number(round) + ".png", {}, true, true};
        if (rng.bounded(2) == 0)
            s.fonts[FontFamily] = {true, Fonts[rng.bounded(1, int(Fonts.size()))], -1};
        if (rng.bounded(2) == 0)
            s.fonts[FontFamily2] = {true, "Times, serif", -1};
        if (rng.bounded(2) == 0)
            s.fonts[FontWeight] = {true, FontCombos()[FontWeight].items[rng.bounded(1, 14)], -1};
        if (rng.bounded(2) == 0) {
            s.fonts[FontSize] = {true, FontCombos()[FontSize].items[rng.bounded(1, 18)], -1};
            s.fontSizeUnit = units[rng.bounded(units.size())];
        }
        // Written with an empty second argument, so every line comes from the state and must read
        // back with no line left over.
        const QStringList lines = PanelToDeclarations(s, {});
        const PanelResult r = DeclarationsToPanel(PanelState(), lines, Fonts);
        QCOMPARE(r.lines, lines);
        PanelState again = r.state;
        // Writing the parsed state again must give the same lines.
        QCOMPARE(PanelToDeclarations(again, {}), lines);
        QCOMPARE(DeclarationsToPanel(PanelState(), r.lines, Fonts).state, r.state);
    }
}

void tst_PanelRoundTrip::randomStyles()
{
    // Declarations the panel takes, ones it must leave, and the shorthands,
    // doubles and comments that decide between the two, in random orders.
    const QStringList pool = {"margin-top: 5px",
                              "margin: 0 auto",
                              "margin-top: 1.2rem",
                              "MARGIN-LEFT: 2EM",
                              "padding: 1px",
                              "padding-bottom: 0",
                              "border: 1px solid",
                              "border-color: red",
                              "border-top-color: #0f0",
                              "border-width: thin",
                              "border-width: 3px",
                              "border-style: dashed",
                              "font: 12px/1.5 serif",
                              "font-weight: bold",
                              "font-size: Small",
                              "font-family: Arial, 'Segoe UI', sans-serif",
                              "line-height: normal",
                              "line-height: 1.5",
                              "color: lime",
                              "color: rgba(0,0,0,.5)",
                              "color: #ABC",
                              "background: #fff url(x.png)",
                              "background-color: transparent",
                              "background-image: url(Img/A.gif)",
                              "background-repeat: no-repeat",
                              "background-position: left top",
                              "text-align: center",
                              "text-align: left",
                              "text-decoration: underline dotted",
                              "display: none",
                              "display: flex",
                              "overflow: hidden",
                              "overflow-x: auto",
                              "clip: rect(1px, auto, 2px, auto)",
                              "top: 0",
                              "inset: 0",
                              "width: 50%",
                              "width: calc(100% - 1px)",
                              "height: 10px !important",
                              "/* note: color: red; */",
                              "all: inherit",
                              "-webkit-text-decoration: none",
                              "content: \"a;b: c\"",
                              "zoom: 1",
                              "vertical-align: TOP",
                              "float: right",
                              "position: absolute",
                              "visibility: hidden"};
    // A fixed seed makes a failing round repeat on every run.
    QRandomGenerator rng(7);
    Stats stats;
    for (int round = 0; round < 400; ++round) {
        QStringList memo;
        // Each round holds 1 to 12 declarations from the pool, duplicates allowed.
        const int count = 1 + rng.bounded(12);
        for (int i = 0; i < count; ++i) {
            const QString d = pool[rng.bounded(pool.size())];
            // Several declarations on one line, or one a line, the last
            // sometimes without its ";".
            if (!memo.isEmpty() && rng.bounded(2))
                memo.last() += ' ' + d + ';';
            else
                memo.append(d + ';');
        }
        // One round in three drops the last ";", which readBlock's final flush still reads.
        if (rng.bounded(3) == 0)
            memo.last().chop(1);
        // The label carries the whole memo, so a failure message shows the input that caused it.
        checkStyle("round " + QString::number(round) + ": " + memo.join(' '), memo, stats);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%d declarations, %d shown in the panel", stats.declarations, stats.taken);
}

QTEST_GUILESS_MAIN(tst_PanelRoundTrip)
#include "tst_panelroundtrip.moc"

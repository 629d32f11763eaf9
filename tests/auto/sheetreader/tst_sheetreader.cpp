/*
 * Tests the sheet reader and writer. LoadSheetIntoTable reads sheet lines into an HMassiv of
 * StyleEntry rows, each with a name, declarations and statement or block flags. RebuildSheetLines
 * writes a table back to lines and can report StyleSpan positions. The reference namespace
 * restates a reading that rescans the whole text for each style; the one-pass reader must agree
 * with it on ordinary rows and on random tables built by the writer, while mendedRows lists the
 * cases where it keeps more. Other slots check that untouched entries are written back verbatim,
 * that only changed entries are laid out, that a second round changes nothing, and that spans land
 * on braces.
 */
#include "core/sheet/sheetreader.h"
#include "core/sheet/sheettext.h"
#include "tokencases.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qm::core;

// The classic reading, written literally: one full scan of the text for each
// style, exactly as the reading rules are stated. The one-pass reader must
// give the same table for every sheet the editor writes itself.
namespace reference {

// Strips blanks and any character above 127 from both ends. Example: "  A  " becomes "A".
QString trimSelector(QString s)
{
    while (!s.isEmpty() && (s.front() == u' ' || s.front().unicode() > 127))
        s.remove(0, 1);
    while (s.size() > 1 && (s.back() == u' ' || s.back().unicode() > 127))
        s.chop(1);
    if (s.size() == 1 && (s.front() == u' ' || s.front().unicode() > 127))
        s.clear();
    return s;
}

// Finds the k-th '{' in the whole text. name gets the trimmed selector gathered before it, and
// list gets the body, one element per line. A single inBraces flag tracks the body, so any '}'
// ends it, even one inside a comment or string, and a nested '{' counts as the next style.
void extractStyle(const QStringList &lines, int k, QString *name, QStringList *list)
{
    bool inComment = false, inBraces = false;
    int counter = -1;
    QString selector;
    name->clear();
    list->clear();
    for (const QString &line : lines) {
        QString piece;
        const int n = int(line.size());
        // p is 1-based, so line.at(p) is the character after c.
        for (int p = 1; p <= n; ++p) {
            const QChar c = line.at(p - 1);
            // The character is added before the switch below. A '}' is therefore appended to
            // piece, but the list is refreshed only while inBraces still holds, so the stored body
            // never includes it.
            if (counter == k && inBraces)
                piece += c;
            // A '*' only ever ends a comment and is never added to the selector. This is why "*
            // {}" loses its name in the classic reading.
            if (c == u'*') {
                if (p < n && line.at(p) == u'/' && inComment)
                    inComment = false;
            } else if (c == u'/') {
                if (p < n && line.at(p) == u'*')
                    inComment = true;
            } else if (c == u'{') {
                selector = trimSelector(selector);
                inBraces = true;
                ++counter;
                if (counter == k)
                    *name = selector;
                selector.clear();
            } else if (c == u'}') {
                inBraces = false;
            } else if (c.unicode() >= 32 && c.unicode() <= 126 && !inBraces && !inComment) {
                selector += c;
            }
            // After each body character, the last list element is replaced by the piece so far. At
            // the end of a line, a non-empty piece opens a fresh empty element, which gives
            // {"color: red;", ""} for a body on its own lines.
            if (counter == k && inBraces) {
                // Removal and pos advance together, so the loop skips characters and keeps at
                // least the last one. " \t" becomes "\t", as the blank-only row expects.
                int pos = 1;
                while (pos < piece.size() && piece.at(pos - 1).unicode() < 33) {
                    piece.remove(pos - 1, 1);
                    ++pos;
                }
                if (!list->isEmpty())
                    list->removeLast();
                list->append(piece);
                if (p == n && !piece.isEmpty())
                    list->append(QString());
            }
        }
    }
}

// Reads style k = 0, 1, ... with one full scan each and stops at the first empty name. An empty
// selector therefore ends the table, unlike in the one-pass reader.
QList<QPair<QString, QStringList>> load(const QStringList &lines)
{
    QList<QPair<QString, QStringList>> out;
    for (int k = 0;; ++k) {
        QString name;
        QStringList list;
        extractStyle(lines, k, &name, &list);
        if (name.isEmpty())
            break;
        out.append({name, list});
    }
    return out;
}

} // namespace reference

using Styles = QList<QPair<QString, QStringList>>;

// Reduces a table to name and declaration pairs so the two readings compare directly.
static Styles stylesOf(const HMassiv &t)
{
    Styles out;
    for (const StyleEntry &s : t.styles)
        out.append({s.name, s.declarations()});
    return out;
}

class tst_SheetReader : public QObject
{
    Q_OBJECT
private slots:
    void classicRows_data();
    void classicRows();
    void mendedRows_data();
    void mendedRows();
    void generatedSheetsMatchClassicReading();
    void losslessRoundTrip_data();
    void losslessRoundTrip();
    void tokenCases_data();
    void tokenCases();
    void asReadUntilChanged();
    void movedEntriesStartTheirLine();
    void renameKeepsTheBody();
    void writerLayout();
    void spansPointAtBraces();
    void trimSelector_data();
    void trimSelector();
};

// Rows on which the reference and the one-pass reader agree.
void tst_SheetReader::classicRows_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Styles>("expected");
    QTest::newRow("body on its own lines")
        << QStringList{"Body {", " color: red;", "}"} << Styles{{"Body", {"color: red;", ""}}};
    QTest::newRow("one line keeps the trailing blank")
        << QStringList{"Body { color: red; }"} << Styles{{"Body", {"color: red; "}}};
    QTest::newRow("two declarations on a line")
        << QStringList{"Body {", "a; b;", "}"} << Styles{{"Body", {"a; b;", ""}}};
    // A selector list across lines joins with no space. The one-line body " " is kept as it
    // stands.
    QTest::newRow("selector list across lines")
        << QStringList{"H1,", "H2 { }"} << Styles{{"H1,H2", {" "}}};
    QTest::newRow("comment inside a body is a line")
        << QStringList{"Body {", "/* note */", "}"} << Styles{{"Body", {"/* note */", ""}}};
    QTest::newRow("blank-only line keeps its last character")
        << QStringList{"P {", " \t", "x", "}"} << Styles{{"P", {"\t", "x", ""}}};
    QTest::newRow("empty braces") << QStringList{"A {}"} << Styles{{"A", {""}}};
    QTest::newRow("empty lines give nothing")
        << QStringList{"A {", "", "b: 1;", "", "}"} << Styles{{"A", {"b: 1;", ""}}};
}

void tst_SheetReader::classicRows()
{
    QFETCH(QStringList, lines);
    QFETCH(Styles, expected);
    QCOMPARE(reference::load(lines), expected); // the reference itself reads the rows right
    QCOMPARE(stylesOf(LoadSheetIntoTable(lines)), expected);
}

// Rows where the classic reading loses text and the lossless one keeps it.
void tst_SheetReader::mendedRows_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Styles>("expected");
    // In every row the one-pass reader keeps what the classic reading drops: '*', nested blocks,
    // non-ASCII names, braces in comments, strings and attributes, an empty selector, and an
    // unclosed body.
    QTest::newRow("universal selector")
        << QStringList{"* {}", "Body { }"} << Styles{{"*", {""}}, {"Body", {" "}}};
    QTest::newRow("media block is one style")
        << QStringList{"@media print { P { color: red } } Body { }"}
        << Styles{{"@media print", {" P { color: red } "}}, {"Body", {" "}}};
    QTest::newRow("cyrillic class name")
        << QStringList{".заголовок { }", "P {}"} << Styles{{".заголовок", {" "}}, {"P", {""}}};
    QTest::newRow("brace in a comment") << QStringList{"A { /* } */ color: red; }", "B {}"}
                                        << Styles{{"A", {"/* } */ color: red; "}}, {"B", {""}}};
    QTest::newRow("brace in a string") << QStringList{"A:after { content: \"{\"; }", "B {}"}
                                       << Styles{{"A:after", {"content: \"{\"; "}}, {"B", {""}}};
    QTest::newRow("brace in an attribute selector")
        << QStringList{"a[title=\"{x}\"] { }"} << Styles{{"a[title=\"{x}\"]", {" "}}};
    QTest::newRow("empty selector does not stop reading")
        << QStringList{"{ a: 1 }", "B {}"} << Styles{{"", {"a: 1 "}}, {"B", {""}}};
    // A line break between simple selectors becomes one space, where the classic reading would
    // join them into "divp".
    QTest::newRow("line break between two simple selectors")
        << QStringList{"div", "p { }"} << Styles{{"div p", {" "}}};
    QTest::newRow("unclosed body at the end")
        << QStringList{"A {", "b: 1;"} << Styles{{"A", {"b: 1;", ""}}};
    // A statement without braces becomes an entry whose name and only declaration are the whole
    // statement.
    QTest::newRow("import is an entry of its own")
        << QStringList{"@import url(x.css);", "Body { }"}
        << Styles{{"@import url(x.css);", {"@import url(x.css);"}}, {"Body", {" "}}};
}

void tst_SheetReader::mendedRows()
{
    QFETCH(QStringList, lines);
    QFETCH(Styles, expected);
    QCOMPARE(stylesOf(LoadSheetIntoTable(lines)), expected);
}

void tst_SheetReader::generatedSheetsMatchClassicReading()
{
    // Tables as the editor builds them: ASCII selectors on one line,
    // declaration lines without braces or comment marks.
    QRandomGenerator rng(20261213);
    // The fixed seed makes each round reproducible. The body and name characters leave out braces,
    // '/' and '*', so the classic reading's brace and comment tracking never misfires.
    const QString bodyChars = QStringLiteral("abcXYZ:;-#.%() \t0123456789,!'\"");
    const QString nameChars = QStringLiteral("abcdefH1P.#:_- >+,[]=");
    for (int round = 0; round < 300; ++round) {
        HMassiv table;
        const int count = 1 + rng.bounded(8);
        for (int i = 0; i < count; ++i) {
            StyleEntry s;
            // An initial capital means the name never starts with a blank. trimmed() then drops
            // any trailing one.
            s.name = QString(QChar(u'A' + rng.bounded(26)));
            for (int k = rng.bounded(10); k > 0; --k)
                s.name += nameChars.at(rng.bounded(nameChars.size()));
            s.name = s.name.trimmed();
            QStringList declarations;
            for (int d = rng.bounded(6); d > 0; --d) {
                QString line;
                // One line in four starts with "; ", which the writer drops (see writerLayout), so
                // both readers see the written form.
                if (rng.bounded(4) == 0)
                    line = QStringLiteral("; ");
                for (int k = rng.bounded(20); k > 0; --k)
                    line += bodyChars.at(rng.bounded(bodyChars.size()));
                declarations.append(line);
            }
            s.setDeclarations(declarations);
            table.styles.append(s);
        }
        const QStringList lines = RebuildSheetLines(table);
        const Styles expected = reference::load(lines);
        QCOMPARE(stylesOf(LoadSheetIntoTable(lines)), expected);
    }
}

// mustKeep holds pieces of text that the written output must still contain somewhere.
void tst_SheetReader::losslessRoundTrip_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("mustKeep");
    QTest::newRow("universal") << QStringList{"* { margin: 0 }", "a > * { x: y }"}
                               << QStringList{"* {", "a > * {"};
    QTest::newRow("cyrillic") << QStringList{".кнопка:hover { color: red }"}
                              << QStringList{".кнопка:hover {"};
    QTest::newRow("media with nested rules")
        << QStringList{"@media screen and (max-width: 600px) {", "  .a { color: red; }",
                       "  .b { margin: 0 }", "}", "P { }"}
        << QStringList{"@media screen and (max-width: 600px) {", "  .a { color: red; }",
                       "  .b { margin: 0 }", "P {"};
    QTest::newRow("keyframes") << QStringList{"@keyframes spin { from { a: 1 } to { a: 2 } }"}
                               << QStringList{"@keyframes spin {", " from { a: 1 } to { a: 2 } "};
    QTest::newRow("braces in comments and strings")
        << QStringList{"A { /* { */ content: '}'; }", "B { x: \"{\" }"}
        << QStringList{"/* { */ content: '}'; ", "x: \"{\" "};
    QTest::newRow("comments between rules and after the last")
        << QStringList{"/* header",           "   second line */", "A { }",
                       "/* between */ B { }", "/* the end */",     "stray"}
        << QStringList{"/* header", "   second line */", "/* between */", "/* the end */", "stray"};
    // A single piece spanning lines, matched because the output is joined with '\n' below.
    QTest::newRow("charset and import")
        << QStringList{"@charset \"UTF-8\";", "@import url(x.css);", "A { }"}
        << QStringList{"@charset \"UTF-8\";\n@import url(x.css);\nA {"};
}

void tst_SheetReader::losslessRoundTrip()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, mustKeep);
    const HMassiv first = LoadSheetIntoTable(lines);
    // A file is read where its lines stand in the decoded text; that gives
    // the same table as reading the lines one by one.
    for (const char *lineEnd : {"\n", "\r\n", "\r"}) {
        // The same lines as UTF-8 under each of the three line ends.
        const QByteArray bytes = lines.join(QString::fromLatin1(lineEnd)).toUtf8();
        QCOMPARE(LoadSheetIntoTable(decodeSheetBytes(bytes)), first);
    }
    const QStringList written = RebuildSheetLines(first);
    const QString text = written.join(u'\n');
    for (const QString &piece : mustKeep)
        QVERIFY2(text.contains(piece),
                 qPrintable(piece + QStringLiteral("\n--- not in ---\n") + text));
    // Reading what was written gives the same styles (a body that now ends
    // on its own line gains its one empty last line), and from then on the
    // text and the table stay as they are.
    const HMassiv second = LoadSheetIntoTable(written);
    // Names must match exactly. The declarations differ at most by one added empty last line,
    // which is dropped only when the original body did not already end with one.
    QCOMPARE(second.Count(), first.Count());
    for (int i = 0; i < first.Count(); ++i) {
        QCOMPARE(second.Names(i), first.Names(i));
        QStringList a = first.Declarations(i), b = second.Declarations(i);
        if (!b.isEmpty() && b.last().isEmpty() && (a.isEmpty() || !a.last().isEmpty()))
            b.removeLast();
        QCOMPARE(b, a);
    }
    // From the second read on, reading and writing form a fixed point, in both directions.
    const QStringList rewritten = RebuildSheetLines(second);
    QCOMPARE(LoadSheetIntoTable(rewritten), second);
    QCOMPARE(RebuildSheetLines(LoadSheetIntoTable(rewritten)), rewritten);
}

// The entries a table holds, as the token cases state them.
static QStringList entriesOf(const HMassiv &t)
{
    QStringList out;
    for (const StyleEntry &s : t.styles)
        out.append((s.statement ? QStringLiteral("statement ")
                    : s.block   ? QStringLiteral("block ")
                                : QStringLiteral("style ")) +
                   s.name);
    return out;
}

// Every entry as if the user had changed it: laid out from the table.
static HMassiv allChanged(HMassiv t)
{
    for (StyleEntry &s : t.styles)
        s.markChanged();
    return t;
}

void tst_SheetReader::tokenCases_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    for (const TokenCase &c : allTokenCases())
        QTest::newRow(c.name) << c.lines << c.entries;
}

void tst_SheetReader::tokenCases()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    // Read and left untouched, the table writes back the input lines verbatim.
    const HMassiv read = LoadSheetIntoTable(lines);
    QCOMPARE(entriesOf(read), entries);
    // Looked at only, the sheet is written back as it was read.
    QCOMPARE(RebuildSheetLines(read), lines);

    // Written with every entry laid out, it reads back into the same entries
    // with the same declarations (a body that now ends on its own line gains
    // its one empty last line). A second round changes nothing, whether the
    // text is written as read or laid out again.
    const QStringList written = laidOut(lines);
    // Marking every entry changed gives the same text as laidOut.
    QCOMPARE(written, RebuildSheetLines(allChanged(read)));
    const HMassiv again = LoadSheetIntoTable(written);
    QCOMPARE(entriesOf(again), entries);
    for (int i = 0; i < read.Count(); ++i) {
        // Statements are skipped here, so only the declarations of style and block entries are
        // compared.
        if (read.styles.at(i).statement)
            continue;
        QStringList a = read.Declarations(i), b = again.Declarations(i);
        if (!b.isEmpty() && b.last().isEmpty() && (a.isEmpty() || !a.last().isEmpty()))
            b.removeLast();
        QCOMPARE(b, a);
    }
    QCOMPARE(RebuildSheetLines(again), written);
    const QStringList relaid = RebuildSheetLines(allChanged(again));
    QCOMPARE(entriesOf(LoadSheetIntoTable(relaid)), entries);
    QCOMPARE(RebuildSheetLines(allChanged(LoadSheetIntoTable(relaid))), relaid);
}

// Only a changed entry is laid out; the others, and the text between
// entries, stay as they were read, whatever the file looks like.
void tst_SheetReader::asReadUntilChanged()
{
    // Irregular spacing, comments before, after and inside rules, two rules on one line, and a
    // trailing empty line, all of which an untouched write must keep.
    const QStringList lines{"@charset \"UTF-8\";",
                            "/* header */",
                            "",
                            "A{color:blue}  /* after A */",
                            "  B ,",
                            "  C {",
                            "",
                            "    margin: 0;   /* why */",
                            "",
                            "  }",
                            "D { x: 1 } E { y: 2 }",
                            "/* the end */",
                            ""};
    HMassiv t = LoadSheetIntoTable(lines);
    // The "B ," and "  C" lines join into one name, trimmed at the ends only.
    QCOMPARE(t.allNames(), (QStringList{"@charset \"UTF-8\";", "A", "B ,  C", "D", "E"}));
    QCOMPARE(RebuildSheetLines(t), lines);

    // B, C changed: it is laid out where it stood, its selector as written;
    // everything around it as it was.
    t.styles[2].setDeclarations({"margin: 1px;"});
    t.styles[4].setDeclarations({"y: 3"});
    // E keeps the "D { x: 1 } " text before it on its line. Only its own body is laid out.
    const QStringList expected{"@charset \"UTF-8\";",
                               "/* header */",
                               "",
                               "A{color:blue}  /* after A */",
                               "  B ,",
                               "  C {",
                               "margin: 1px;",
                               "}",
                               "D { x: 1 } E {",
                               "y: 3",
                               "}",
                               "/* the end */",
                               ""};
    QList<StyleSpan> spans;
    QCOMPARE(RebuildSheetLines(t, &spans), expected);
    QCOMPARE(LoadSheetIntoTable(expected).allNames(), t.allNames());
    // The spans point at each entry's braces (a statement's first and last
    // character), read or laid out.
    QCOMPARE(spans.size(), 5);
    QCOMPARE(expected.at(spans[0].openLine).at(spans[0].openCol), QChar(u'@'));
    QCOMPARE(expected.at(spans[0].closeLine).at(spans[0].closeCol), QChar(u';'));
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(expected.at(spans[i].openLine).at(spans[i].openCol), QChar(u'{'));
        QCOMPARE(expected.at(spans[i].closeLine).at(spans[i].closeCol), QChar(u'}'));
    }
}

// An entry moved away from the one it followed starts a line of its own; the
// text that stood before it goes with it.
void tst_SheetReader::movedEntriesStartTheirLine()
{
    const QStringList lines{"A { a: 1 } B { b: 2 }", "", "/* about C */", "C { c: 3 }"};
    HMassiv t = LoadSheetIntoTable(lines);
    // A, B, C becomes B, C, A. B loses the "A { a: 1 } " text before it and starts the first line,
    // while A goes last, alone on a line.
    t.styles.move(0, 2); // B, C, A
    QCOMPARE(RebuildSheetLines(t),
             (QStringList{"B { b: 2 }", "", "/* about C */", "C { c: 3 }", "A { a: 1 }"}));
    // C moves first and takes the empty line and its comment with it.
    t.styles.move(1, 0); // C, B, A
    QCOMPARE(RebuildSheetLines(t),
             (QStringList{"", "/* about C */", "C { c: 3 }", "B { b: 2 }", "A { a: 1 }"}));

    // An entry made in the editor before the first one read.
    HMassiv u = LoadSheetIntoTable(lines);
    // An entry built in the editor, not read from text, is laid out ahead of all the read text.
    u.styles.prepend(StyleEntry{"LINK_HTML", {"LINK_HTML=x;"}, {}, false});
    QCOMPARE(RebuildSheetLines(u).mid(0, 4),
             (QStringList{"LINK_HTML {", "LINK_HTML=x;", "}", "A { a: 1 } B { b: 2 }"}));
}

void tst_SheetReader::renameKeepsTheBody()
{
    // The selector spans two lines after a comment. Renaming replaces both selector lines, keeps
    // the body as read, and leaves isAsRead true.
    HMassiv t = LoadSheetIntoTable(QStringList{"/* c */", "h1,", "h2 {", "  color: red;", "}"});
    t.styles[0].name = QStringLiteral("h3");
    QVERIFY(t.styles[0].isAsRead());
    QCOMPARE(RebuildSheetLines(t), (QStringList{"/* c */", "h3 {", "  color: red;", "}"}));
    // A selector left open is closed before its "{", laid out.
    t.styles[0].name = QStringLiteral("a[title=\"x");
    QCOMPARE(RebuildSheetLines(t),
             (QStringList{"/* c */", "a[title=\"x", "]{", "color: red;", "", "}"}));
    QCOMPARE(LoadSheetIntoTable(RebuildSheetLines(t)).Count(), 1);
}

void tst_SheetReader::writerLayout()
{
    // Lines exactly equal to UnsupportedMarker, or to its upperLatin form, are dropped. Indented
    // ones are kept, as is the variant with one Cyrillic letter lowered. Leading "; " runs are
    // stripped, and an entry with no declarations gives just "H1 {" and "}".
    HMassiv t;
    t.styles.append(
        {"Body", {"; Font-Family: Verdana;", UnsupportedMarker, "COLOR: RED;"}, {}, false});
    t.styles.append({"H1", {}, {}, false});
    t.styles.append(
        {"P", {upperLatin(UnsupportedMarker), "  " + UnsupportedMarker, "; ; word"}, {}, false});
    const QString cyrillicCase = QString(UnsupportedMarker).replace(u'С', u'с');
    t.styles.append({"Q", {cyrillicCase}, {}, false});
    const QStringList expected{
        "Body {", "Font-Family: Verdana;",  "COLOR: RED;", "}", "H1 {", "}",
        "P {",    "  " + UnsupportedMarker, "word",        "}", "Q {",  cyrillicCase,
        "}"};
    QCOMPARE(RebuildSheetLines(t), expected);

    // The first line of the sheet is never changed.
    HMassiv first;
    // The name "; A" stays as written. The body's leading "; " is still stripped.
    first.styles.append({"; A", {"; b"}, {}, false});
    QCOMPARE(RebuildSheetLines(first), (QStringList{"; A {", "b", "}"}));

    // No slot limit: 1500 styles are all kept.
    HMassiv big;
    for (int i = 0; i < 1500; ++i)
        big.styles.append({QStringLiteral(".c%1").arg(i), {"a: 1;"}, {}, false});
    const HMassiv back = LoadSheetIntoTable(RebuildSheetLines(big));
    QCOMPARE(back.Count(), 1500);
    QCOMPARE(back.Names(1499), QStringLiteral(".c1499"));
}

void tst_SheetReader::spansPointAtBraces()
{
    // The @media block, nested rule included, is one entry, and "B {" is never closed. That makes
    // three spans for three entries.
    const QStringList lines{"/* c */", "A { x: 1 }", "@media print {", " P { } ", "}", "B {"};
    QList<StyleSpan> spans;
    const HMassiv t = LoadSheetIntoTable(lines, &spans);
    QCOMPARE(t.Count(), 3);
    QCOMPARE(spans.size(), 3);
    for (const StyleSpan &s : spans)
        QCOMPARE(lines.at(s.openLine).at(s.openCol), QChar(u'{'));
    QCOMPARE(lines.at(spans[0].closeLine).at(spans[0].closeCol), QChar(u'}'));
    QCOMPARE(spans[1].closeLine, 4);
    QCOMPARE(spans[2].closeLine, 5); // never closed: ends with the text
    // 3 is the length of "B {", one past its last character, because no '}' exists.
    QCOMPARE(spans[2].closeCol, 3);

    // Spans reported while writing must equal those found by reading the written text.
    QList<StyleSpan> written;
    const QStringList out = RebuildSheetLines(t, &written);
    QList<StyleSpan> reread;
    LoadSheetIntoTable(out, &reread);
    QCOMPARE(written.size(), reread.size());
    for (int i = 0; i < written.size(); ++i) {
        QCOMPARE(written[i].openLine, reread[i].openLine);
        QCOMPARE(written[i].openCol, reread[i].openCol);
        QCOMPARE(written[i].closeLine, reread[i].closeLine);
        QCOMPARE(written[i].closeCol, reread[i].closeCol);
    }
}

void tst_SheetReader::trimSelector_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // TrimSelector drops blanks, no-break spaces and the BOM at the ends but keeps letters, unlike
    // reference::trimSelector, which drops every character above 127.
    QTest::newRow("blanks") << "  A  "
                            << "A";
    QTest::newRow("nbsp and bom") << QStringLiteral("\u00A0\uFEFFA B\u00A0") << "A B";
    QTest::newRow("letters stay") << QStringLiteral("  .ящик ") << QStringLiteral(".ящик");
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void tst_SheetReader::trimSelector()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TrimSelector(in), out);
}

QTEST_GUILESS_MAIN(tst_SheetReader)
#include "tst_sheetreader.moc"

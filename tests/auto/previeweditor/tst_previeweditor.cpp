/*
 * Tests the HTML source editor and its colouring helpers by driving the editor as a user would and
 * reading back its text, caret, undo state and character colours. Before each test, init builds a
 * fresh window holding a line edit and the editor, with the focus in the editor's text edit;
 * cleanup deletes that window. Colours are checked as one letter per character from colours(), so
 * an expected string lines up with the text it describes. The other helpers compare every stored
 * format, build a page that is one long line, and map a document position back to an offset in the
 * source text.
 */
#include "ui/preview/htmlsourceeditor.h"
#include "ui/preview/tagcolourformat.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qm::core;

namespace {

// One letter per character, as the editor shows it: k black (or no colour of
// its own), m maroon, b blue, ? anything else.
QString colours(const QTextDocument *document)
{
    QString out;
    // A newline goes between blocks, so a real line break and a display cut both show up in the
    // result as "\n".
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            out += QLatin1Char('\n');
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QChar letter = QLatin1Char('?');
            // Text with no foreground brush of its own counts as black, so plain unformatted text
            // and explicitly black text give the same letter.
            if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
                format.foreground().color() == tagColourValue(TagColour::Black))
                letter = QLatin1Char('k');
            else if (format.foreground().color() == tagColourValue(TagColour::Maroon))
                letter = QLatin1Char('m');
            else if (format.foreground().color() == tagColourValue(TagColour::Blue))
                letter = QLatin1Char('b');
            // A fragment adds one letter per character, so the result has the document's length.
            // For example, a maroon fragment "<a>" adds "mmm".
            out += QString(it.fragment().length(), letter);
        }
    }
    return out;
}

// Shorthand for the document of a text edit.
QString colours(QTextEdit *edit)
{
    return colours(edit->document());
}

// Everything the document stores about the look of its text: each block's
// format and character format, and the format of every character.
QList<QTextFormat> storedFormats(const QTextDocument *document)
{
    QList<QTextFormat> formats;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Block formats are listed too, so a difference that does not show as a colour still makes
        // the comparison fail.
        formats << block.blockFormat() << block.charFormat();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            // Formats are listed per character rather than per fragment. Documents that split the
            // same formatting into different fragments therefore still compare equal.
            for (int i = 0; i < it.fragment().length(); ++i)
                formats << it.fragment().charFormat();
        }
    }
    return formats;
}

// A page that is one long line, as minified pages are, and a short line.
QString minifiedPage()
{
    // Each paragraph is at least 29 characters, so 600 of them make a first line of over 17000
    // characters. A real newline then leads to a short second line.
    QString page = QStringLiteral("<html><body><div>");
    for (int i = 0; i < 600; ++i)
        page += QStringLiteral("<p class=\"c%1\">some words %1</p>").arg(i);
    return page + QStringLiteral("</div></body></html>\n<!-- end -->");
}

// Where a position of the document stands in the text it shows: the cuts
// made for display before it hold no character.
int sourceOffset(const QTextDocument *document, int position)
{
    int cuts = 0;
    // Every block that continues a line starts just after a separator that holds no source
    // character, and that separator is counted here. If the second block starts at 101 and
    // continues the first line, document position 101 maps to source offset 100.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.position() <= position && continuesLine(block))
            ++cuts;
    return position - cuts;
}

} // namespace

// Each private slot is one test. QtTest runs init before each one and cleanup after it.
class tst_PreviewEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void guidanceTextIsNotColoured();
    void loadColoursEverythingAndKeepsCaret_data();
    void loadColoursEverythingAndKeepsCaret();
    void loadGivesTheColoursOfPlainTextThenColouring_data();
    void loadGivesTheColoursOfPlainTextThenColouring();
    void colouredTextLeavesNothingToUndo();
    void typingColours_data();
    void typingColours();
    void backspaceOverTagEndRecolours();
    void colouringIsNoUndoStepOfItsOwn();
    void quickInsertButtons();
    void hyperlinkSkeletonReplacesSelection();
    void sourceTextKeepsNoBreakSpaces();
    void longLinesAreCutForDisplay_data();
    void longLinesAreCutForDisplay();
    void editsAcrossDisplayCutsKeepTheText_data();
    void editsAcrossDisplayCutsKeepTheText();
    void tagTypedInALargePageIsColoured();

private:
    // Finds a quick-insert button by its object name among the editor's children. A missing button
    // fails the check here instead of crashing on a null pointer.
    void click(const char *button)
    {
        auto *b = m_editor->findChild<QToolButton *>(QLatin1String(button));
        QVERIFY(b);
        b->click();
    }

    // Owns the editor and the line edit, so deleting it in cleanup frees both.
    QWidget *m_window = nullptr;
    HtmlSourceEditor *m_editor = nullptr;
    // A second control that can take the focus away from the editor.
    QLineEdit *m_other = nullptr;
};

void tst_PreviewEditor::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_other = new QLineEdit(m_window);
    m_editor = new HtmlSourceEditor(m_window);
    layout->addWidget(m_other);
    layout->addWidget(m_editor);
    // The window is shown so that focus changes and simulated keys reach real widgets.
    m_window->resize(600, 300);
    m_window->show();
    // The quick-insert buttons act only while the editor has the focus.
    m_editor->HTML->setFocus();
}

void tst_PreviewEditor::cleanup()
{
    delete m_window;
}

void tst_PreviewEditor::guidanceTextIsNotColoured()
{
    QTextEdit *html = m_editor->HTML;
    // A fresh editor shows four blocks of guidance text before any page is loaded.
    QCOMPARE(html->document()->blockCount(), 4);
    QVERIFY(html->toPlainText().startsWith(
        QString::fromUtf8("Здесь Вы видите и можете изменять код HTML")));
    QVERIFY(html->toPlainText().endsWith(QString::fromUtf8("комендой Браузер --> Сохранить HTML")));
    // "-->" holds a ">" but nothing colours the text before a page is loaded.
    QVERIFY(!colours(html).contains(QLatin1Char('m')));
    QCOMPARE(html->toolTip(), QString::fromUtf8("Источник HTML"));
}

void tst_PreviewEditor::loadColoursEverythingAndKeepsCaret_data()
{
    QTest::addColumn<int>("caretBefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");

    // Tag text, including its quote marks, is maroon, the quoted value "u" is blue, and the link
    // text "t" is black.
    QTest::newRow("caret kept") << 5 << R"(<a href="u">t</a>)"
                                << "mmmmmmmmmbmmkmmmm" << 5;
    // A caret at 200 lies past the end of the 9-character text, so it ends at 9. The braces and
    // the text between them are maroon.
    QTest::newRow("shorter text: caret at the end") << 200 << "x<br>\n{y}"
                                                    << "kmmmm\nmmm" << 9;
}

void tst_PreviewEditor::loadColoursEverythingAndKeepsCaret()
{
    QFETCH(int, caretBefore);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);

    QTextEdit *html = m_editor->HTML;
    QTextCursor cursor = html->textCursor();
    // The inserted "<" carries an explicit maroon format, so the caret picks up maroon as its
    // current format.
    cursor.setPosition(caretBefore);
    // The caret sits in maroon text: the new page must not inherit it.
    cursor.insertText(QStringLiteral("<"), [] {
        QTextCharFormat maroon;
        maroon.setForeground(tagColourValue(TagColour::Maroon));
        return maroon;
    }());
    // The caret is put back before the inserted character, at the position the row asks for.
    cursor.setPosition(caretBefore);
    html->setTextCursor(cursor);

    m_editor->loadSource(text);
    QCOMPARE(m_editor->sourceText(), text);
    QCOMPARE(colours(html), expected);
    // The caret keeps its position when it fits in the new text, and otherwise ends at the end of
    // the text.
    QCOMPARE(html->textCursor().position(), caretAfter);
    // Loading a page leaves no undo history.
    QVERIFY(!html->document()->isUndoAvailable());
}

void tst_PreviewEditor::loadGivesTheColoursOfPlainTextThenColouring_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("page") << QString::fromUtf8("<p class=\"a\">Привет, мир</p>\n"
                                               "<b id=\"odd>текст<i>и \"кавычки\"</i>\n"
                                               "p { color: red }\n"
                                               "<div\nclass=\"две\nстроки\">конец</div>\n");
    // This row ends inside an unclosed quoted value, so colouring must cope with a quote that runs
    // to the end.
    QTest::newRow("starts in a tag, ends in a quote") << QStringLiteral("<a href=\"x\n");
}

// The editor used to load with setPlainText and then colour the whole text;
// filling the document from the colour runs must leave exactly that behind.
void tst_PreviewEditor::loadGivesTheColoursOfPlainTextThenColouring()
{
    QFETCH(QString, text);

    // The reference is a plain text edit, coloured by applying the runs for the whole text from 0
    // to its size.
    QTextEdit before;
    before.setPlainText(QStringLiteral("<old>"));
    // Resetting the current format keeps the reference's text from taking on any format left
    // behind by "<old>".
    before.setCurrentCharFormat(QTextCharFormat());
    before.setPlainText(text);
    applyTagColourRuns(before.document(), tagColourRuns(text, 0, text.size()));

    // A page is loaded first so that anything left over from the previous content would show in
    // the comparison.
    m_editor->loadSource(QStringLiteral("<i>an older page</i>"));
    m_editor->loadSource(text);
    const QTextDocument *after = m_editor->HTML->document();
    QCOMPARE(after->toRawText(), before.document()->toRawText());
    QCOMPARE(after->blockCount(), before.document()->blockCount());
    QCOMPARE(colours(after), colours(before.document()));
    QVERIFY(storedFormats(after) == storedFormats(before.document()));
}

void tst_PreviewEditor::colouredTextLeavesNothingToUndo()
{
    QTextDocument document;
    // Typing into the document creates an undo step, which setColouredPlainText must then clear.
    QTextCursor(&document).insertText(QStringLiteral("typed"));
    QVERIFY(document.isUndoAvailable());

    setColouredPlainText(&document, QStringLiteral("<a>b"));
    QCOMPARE(document.toPlainText(), QStringLiteral("<a>b"));
    QVERIFY(!document.isUndoAvailable());
    // The history is cleared, but undo stays enabled for later edits.
    QVERIFY(document.isUndoRedoEnabled());
    QCOMPARE(colours(&document), QStringLiteral("mmmk"));
}

void tst_PreviewEditor::typingColours_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // The typed "<i>" is maroon, and the "x" after it and the original "b" stay black.
    QTest::newRow("a tag typed into text, then text") << "ab" << 1 << "<i>x"
                                                      << "kmmmkk";
    // "<" at 1 makes "a< b>c". The characters from "<" to ">" are maroon and the letters outside
    // them are black.
    QTest::newRow("right after <, the rest up to > turns maroon") << "a b>c" << 1 << "<"
                                                                  << "kmmmmk";
    QTest::newRow("a quoted value") << "" << 0 << R"(<a href="u">t)"
                                    << "mmmmmmmmmbmmk";
    // The closing ">" is typed last, and the whole tag from "<" is recoloured when it arrives.
    QTest::newRow("> typed at the very end recolours the tag") << "x<a b" << 5 << ">"
                                                               << "kmmmmm";
    // Braces colour like a tag: "{c}" is maroon and the letters around it are black.
    QTest::newRow("braces") << "" << 0 << "p{c}d"
                            << "kmmmk";
}

void tst_PreviewEditor::typingColours()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QTextEdit *html = m_editor->HTML;
    // The text is loaded first and then typed into with simulated keys, so colouring happens on
    // the typing path, not on the load path.
    m_editor->loadSource(before);
    QTextCursor cursor = html->textCursor();
    cursor.setPosition(caret);
    html->setTextCursor(cursor);
    QTest::keyClicks(html, typed);
    QCOMPARE(colours(html), expected);
}

void tst_PreviewEditor::backspaceOverTagEndRecolours()
{
    QTextEdit *html = m_editor->HTML;
    m_editor->loadSource(QStringLiteral("<a>b<c>d"));
    QCOMPARE(colours(html), QStringLiteral("mmmkmmmk"));
    QTextCursor cursor = html->textCursor();
    // Position 3 is just after the first ">".
    cursor.setPosition(3);
    html->setTextCursor(cursor);
    QTest::keyClick(html, Qt::Key_Backspace);
    // "<ab<c>d": one tag now runs from the first "<" to the ">".
    QCOMPARE(m_editor->sourceText(), QStringLiteral("<ab<c>d"));
    QCOMPARE(colours(html), QStringLiteral("mmmmmmk"));
}

// One undo must take back both the typed "<" and the colours it caused.
void tst_PreviewEditor::colouringIsNoUndoStepOfItsOwn()
{
    QTextEdit *html = m_editor->HTML;
    m_editor->loadSource(QStringLiteral("a b>c"));
    QTextCursor cursor = html->textCursor();
    cursor.setPosition(1);
    html->setTextCursor(cursor);
    QTest::keyClicks(html, QStringLiteral("<"));
    QCOMPARE(colours(html), QStringLiteral("kmmmmk"));

    html->undo();
    QCOMPARE(m_editor->sourceText(), QStringLiteral("a b>c"));
    QCOMPARE(colours(html), QStringLiteral("kkkkk"));
    // Nothing is left to undo, so the recolouring did not add a separate step.
    QVERIFY(!html->document()->isUndoAvailable());
}

void tst_PreviewEditor::quickInsertButtons()
{
    QTextEdit *html = m_editor->HTML;
    m_editor->loadSource(QStringLiteral("ab"));
    QTextCursor cursor = html->textCursor();
    cursor.setPosition(1);
    html->setTextCursor(cursor);

    // " id=" goes in at the caret, which then stands after it at 5. The inserted text is maroon,
    // and the letters around it stay black.
    click("SpeedButton4");
    QCOMPARE(m_editor->sourceText(), QStringLiteral("a id=b"));
    QCOMPARE(colours(html), QStringLiteral("kmmmmk"));
    QCOMPARE(html->textCursor().position(), 5);
    QVERIFY(m_editor->editorHasFocus());

    // With the focus in another control, the buttons insert nothing.
    m_other->setFocus();
    // These clicks happen while the line edit has the focus, so the text must stay unchanged.
    click("SpeedButton7");
    click("InsertHyperLinkToHTML");
    QCOMPARE(m_editor->sourceText(), QStringLiteral("a id=b"));

    // The recolour button takes the focus to the editor and colours it all.
    m_editor->HTML->setPlainText(QStringLiteral("<b>x</b>"));
    // setPlainText skipped colouring, so any maroon seen afterwards comes from the recolour
    // button.
    click("SpeedButton9");
    QVERIFY(m_editor->editorHasFocus());
    QCOMPARE(colours(html), QStringLiteral("mmmkmmmm"));

    // Maps each button's object name to its caption, in a fixed order.
    const QStringList captions = [this] {
        QStringList list;
        for (const char *name : {"SpeedButton9", "SpeedButton1", "SpeedButton8", "SpeedButton7",
                                 "SpeedButton2", "SpeedButton5", "SpeedButton3", "SpeedButton4",
                                 "SpeedButton6", "InsertHyperLinkToHTML"})
            list << m_editor->findChild<QToolButton *>(QLatin1String(name))->text();
        return list;
    }();
    QCOMPARE(captions, (QStringList{"<>", "<br>", "</h1>", "<h1>", "<div>", "</div>", "<p>",
                                    " id=", " class=", "<a../a>"}));
}

void tst_PreviewEditor::hyperlinkSkeletonReplacesSelection()
{
    QTextEdit *html = m_editor->HTML;
    m_editor->loadSource(QStringLiteral("a word b"));
    QTextCursor cursor = html->textCursor();
    // The selection covers "word", at positions 2 to 6.
    cursor.setPosition(2);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    html->setTextCursor(cursor);

    click("InsertHyperLinkToHTML");
    // The selected word is dropped. The skeleton is a link with an empty address and two spaces
    // for its text.
    QCOMPARE(m_editor->sourceText(), QStringLiteral(R"(a <a href="">  </a> b)"));
    QCOMPARE(colours(html), QStringLiteral("kkmmmmmmmmmmmkkmmmmkk"));
    // Position 11 lies between the two quote marks of href, so the next typed character goes into
    // the address.
    QCOMPARE(html->textCursor().position(), 11);
    QVERIFY(!html->textCursor().hasSelection());

    // The address typed there is blue.
    QTest::keyClicks(html, QStringLiteral("u"));
    QCOMPARE(colours(html).mid(11, 1), QStringLiteral("b"));
}

void tst_PreviewEditor::sourceTextKeepsNoBreakSpaces()
{
    // A no-break space is kept. Empty lines and a final newline must also survive the round trip.
    // A QTextDocument's toPlainText turns U+00A0 into a plain space, so sourceText must not rely
    // on it unchanged.
    const QString text = QString::fromUtf8("a\u00A0b\n\nc\n");
    m_editor->loadSource(text);
    QCOMPARE(m_editor->sourceText(), text);
}

void tst_PreviewEditor::longLinesAreCutForDisplay_data()
{
    QTest::addColumn<QString>("text");
    // An empty column means the character at that side of a cut is not checked.
    QTest::addColumn<QString>("before"); // what each cut has just before it
    QTest::addColumn<QString>("at");     // what each cut starts with
    // Each tag group is 37 characters, so 20 of them make 740 characters on one line with no blank
    // in it.
    const QString tags = QStringLiteral("<a>") + QString(30, u'x') + QStringLiteral("</a>");
    QTest::newRow("short lines: no cut") << QStringLiteral("<p>a</p>\n<p>b</p>") << ""
                                         << "";
    QTest::newRow("between tags") << tags.repeated(20) << ">"
                                  << "<";
    // "word " repeated 100 times gives 500 characters, each cut falling just before a blank.
    QTest::newRow("no tags: before a blank") << QStringLiteral("word ").repeated(100) << "d"
                                             << " ";
    QTest::newRow("one word: anywhere") << QString(1000, u'w') << "w"
                                        << "w";
    // 500 emoji take 1000 UTF-16 units. Only the rule that no cut splits a pair is checked.
    QTest::newRow("never inside a surrogate pair") << QStringLiteral("😀").repeated(500) << ""
                                                   << "";
}

// A line longer than the longest shown is cut, at the best place in the
// last half of each stretch, so no piece is longer; lines of the text are
// never joined.
void tst_PreviewEditor::longLinesAreCutForDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, at);
    const qsizetype longest = 100;
    // displayBreaks returns the positions where display pieces start, and a limit of 100 is used
    // here.
    const QList<qsizetype> cuts = displayBreaks(text, longest);
    if (text.size() <= longest || text.contains(u'\n'))
        QVERIFY(cuts.isEmpty());
    else
        QVERIFY(!cuts.isEmpty());
    qsizetype start = 0;
    for (const qsizetype cut : cuts) {
        // Each cut must move forward, and the piece before it holds at most 100 characters.
        QVERIFY(cut > start && cut - start <= longest);
        QVERIFY(!text.at(cut).isLowSurrogate());
        // A row with an empty before or at column skips the check on that side of the cut.
        if (!before.isEmpty())
            QCOMPARE(text.at(cut - 1), before.at(0));
        if (!at.isEmpty())
            QCOMPARE(text.at(cut), at.at(0));
        start = cut;
    }
    // The piece after the last cut must also fit.
    QVERIFY(text.size() - start <= longest);
}

void tst_PreviewEditor::editsAcrossDisplayCutsKeepTheText_data()
{
    QTest::addColumn<QString>("edit");
    // Each row names one edit, which the test below carries out at or near the first display cut.
    QTest::newRow("a letter typed at a cut") << "type";
    QTest::newRow("backspace at a cut") << "backspace";
    QTest::newRow("delete before a cut") << "delete";
    QTest::newRow("enter inside a cut line") << "enter";
    QTest::newRow("two lines pasted inside a cut line") << "paste";
    QTest::newRow("a selection across a cut deleted") << "select";
}

// A page that is one long line is shown in pieces, yet every edit changes
// the text exactly as it would in one line, and undo brings it back.
void tst_PreviewEditor::editsAcrossDisplayCutsKeepTheText()
{
    QFETCH(QString, edit);
    const QString page = minifiedPage();
    m_editor->loadSource(page);
    QCOMPARE(m_editor->sourceText(), page);
    QTextEdit *html = m_editor->HTML;
    const QTextDocument *document = html->document();
    // The page has only two real lines, so more than three blocks means the long line was cut.
    QVERIFY(document->blockCount() > 3); // cut for display
    const QTextBlock cut = document->firstBlock().next();
    QVERIFY(continuesLine(cut));
    // The last block follows a real newline, not a cut.
    QVERIFY(!continuesLine(document->lastBlock()));

    QTextCursor cursor = html->textCursor();
    QString expected = page;
    // The offset in the source text where the first cut's block begins, which every edit is placed
    // against.
    const int at = sourceOffset(document, cut.position());
    if (edit == "type") {
        cursor.setPosition(cut.position());
        html->setTextCursor(cursor);
        QTest::keyClick(html, Qt::Key_Z);
        expected.insert(at, u'z');
    } else if (edit == "backspace") {
        // A backspace at the start of a cut block must delete the source character before the cut,
        // not the separator.
        cursor.setPosition(cut.position());
        html->setTextCursor(cursor);
        QTest::keyClick(html, Qt::Key_Backspace);
        expected.remove(at - 1, 1);
    } else if (edit == "delete") {
        // Position cut - 1 is the end of the previous block, so Delete there must remove the first
        // source character after the cut.
        cursor.setPosition(cut.position() - 1);
        html->setTextCursor(cursor);
        QTest::keyClick(html, Qt::Key_Delete);
        expected.remove(at, 1);
    } else if (edit == "enter") {
        cursor.setPosition(cut.position() + 5);
        html->setTextCursor(cursor);
        QTest::keyClick(html, Qt::Key_Return);
        expected.insert(at + 5, u'\n');
    } else if (edit == "paste") {
        cursor.setPosition(cut.position() + 5);
        html->setTextCursor(cursor);
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
        html->paste();
        expected.insert(at + 5, QStringLiteral("one\ntwo"));
    } else {
        // Six document positions are selected, the separator among them. Position cut - 3 maps to
        // source offset at - 2, so five source characters go.
        cursor.setPosition(cut.position() - 3);
        cursor.setPosition(cut.position() + 3, QTextCursor::KeepAnchor);
        html->setTextCursor(cursor);
        QTest::keyClick(html, Qt::Key_Delete);
        expected.remove(at - 2, 5); // the cut itself is no character
    }
    QCOMPARE(m_editor->sourceText(), expected);
    // Undo and redo must restore the source text exactly, cuts included.
    html->undo();
    QCOMPARE(m_editor->sourceText(), page);
    html->redo();
    QCOMPARE(m_editor->sourceText(), expected);
}

// In a page too large to read whole at every key, a tag typed in its middle
// is coloured as in a small page, and the text around it keeps its colours.
void tst_PreviewEditor::tagTypedInALargePageIsColoured()
{
    QString page;
    // Each 27-character paragraph is repeated until the page has at least 400000 characters.
    while (page.size() < 400000)
        page += QStringLiteral("<p class=\"x\">some words</p>");
    m_editor->loadSource(page);
    QTextEdit *html = m_editor->HTML;
    QTextDocument *document = html->document();
    QTextCursor cursor =
        document->find(QStringLiteral("some words"), document->characterCount() / 2);
    QVERIFY(!cursor.isNull());
    // The caret goes after "some", inside the paragraph text.
    cursor.setPosition(cursor.selectionStart() + 4);
    html->setTextCursor(cursor);
    const int at = cursor.position();
    QTest::keyClicks(html, QStringLiteral("<b>"));
    // A QTextCursor reports the format of the character before its position, so reading at
    // position + 1 gives the character at position.
    auto colourAt = [&](int position) { // of the character at position
        QTextCursor c(document);
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    };
    for (int k = 0; k < 3; ++k)
        QCOMPARE(colourAt(at + k), tagColourValue(TagColour::Maroon));
    QCOMPARE(colourAt(at + 3), tagColourValue(TagColour::Black)); // " words"
    QCOMPARE(colourAt(at - 1), tagColourValue(TagColour::Black)); // "some"
    QString expected = page;
    // The caret's source offset minus 4 is where this "some words" starts, and "<b>" is expected
    // after its first four letters.
    expected.insert(page.indexOf(QStringLiteral("some words"), sourceOffset(document, at) - 4) + 4,
                    QStringLiteral("<b>"));
    QCOMPARE(m_editor->sourceText(), expected);
}

// Creates the application object and runs every test slot.
QTEST_MAIN(tst_PreviewEditor)
#include "tst_previeweditor.moc"

// The memo CSSMemo in colour, in the real window: each part of a style's
// text in its own colour, the inner text of a block style read as rules,
// colours that read well on the light background, and colouring that never
// passes for typing. The whole-sheet views in the same colours.
#include "../mainwindow/mainformfixture.h"
#include "core/session/textediting.h"
#include "ui/mainwindow/csshighlighter.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetcolours.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using namespace qm::core;

namespace {

// The format the highlighter gave the character at `column` of `block`.
QTextCharFormat formatAt(const QTextBlock &block, int column)
{
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

QColor colourAt(const QTextBlock &block, int column)
{
    const QTextCharFormat format = formatAt(block, column);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : QColor();
}

QColor colourOf(CssRole role)
{
    return cssRoleFormat(role).foreground().color();
}

// Relative luminance and contrast ratio as the web's accessibility rules
// define them.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QByteArray Sheet = "H1 {\r\ncolor: red;\r\nx-note: \"a\" /* why */;\r\n}\r\n"
                         "@media print {\r\n  p { color: black; }\r\n}\r\n";

// A sheet long enough for the views to keep states through it: comments over
// several lines, strings, nested blocks.
QByteArray longSheet()
{
    QByteArray bytes = Sheet;
    for (int i = 0; i < 60; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += "/* before c" + n + "\r\n   { still a comment }\r\n*/\r\n";
        bytes += "DIV.c" + n + " {\r\nmargin: 0 auto;\r\nx-q: \"}\";\r\n}\r\n";
        if (i == 5)
            bytes += "P {\r\n" + UnsupportedMarker.toUtf8() + "\r\nx-r: 1;\r\n}\r\n";
        bytes += "@media screen {\r\n  @supports (display: grid) {\r\n    p.c" + n +
                 " {\r\n      color: blue; }\r\n  }\r\n}\r\n";
    }
    return bytes;
}

// One letter per character of a view's line, from the formats the view
// paints it with (as the letters of tst_csscolouring): s selector,
// p property, v value, c comment, q string, a at-rule, m marker, "." plain.
QString paintedLetters(SheetView *view, qsizetype line)
{
    const QString text = view->lines().at(line);
    QString out(text.size(), u'.');
    auto *colours = view->findChild<SheetColours *>();
    if (!colours)
        return QStringLiteral("no colours");
    for (const QTextLayout::FormatRange &range : colours->formats(line, text)) {
        QChar letter = u'?';
        for (int role = 0; role < 8; ++role) {
            if (range.format == cssRoleFormat(CssRole(role)))
                letter = QLatin1Char(".spvcqam"[role]);
        }
        for (int i = range.start; i < range.start + range.length; ++i)
            out[i] = letter;
    }
    return out;
}

// Every line of a view as colouring its whole text from the top colours it,
// the lines asked from the bottom up (each from the state kept above it),
// then from the middle down (each from the line before): the first line that
// differs, or nothing.
QString firstWrongLine(SheetView *view)
{
    const QStringList lines = view->toPlainText().split(u'\n');
    const QList<QList<CssRun>> runs = colourCssLines(lines, CssLineState::rules());
    const qsizetype count = lines.size();
    QList<qsizetype> order;
    for (qsizetype line = count - 1; line >= 0; --line)
        order.append(line);
    for (qsizetype line = count / 2; line < count; ++line)
        order.append(line);
    for (qsizetype line : std::as_const(order)) {
        QString expected(lines.at(line).size(), u'.');
        for (const CssRun &run : runs.at(line)) {
            for (qsizetype c = run.start; c < run.start + run.length; ++c)
                expected[c] = QLatin1Char(".spvcqam"[int(run.role)]);
        }
        const QString painted = paintedLetters(view, line);
        if (painted != expected)
            return QStringLiteral("%1: %2\n%3\n%4")
                .arg(line)
                .arg(lines.at(line), painted, expected);
    }
    return QString();
}

// The line of a view that contains `needle`, -1 if none.
qsizetype lineWith(SheetView *view, const QString &needle)
{
    for (qsizetype line = 0; line < view->lineCount(); ++line) {
        if (view->lines().at(line).contains(needle))
            return line;
    }
    return -1;
}

// The letter a line's character is painted in.
QChar letterAt(SheetView *view, const QString &needle, int offset = 0)
{
    const qsizetype line = lineWith(view, needle);
    if (line < 0)
        return u'!';
    return paintedLetters(view, line).at(view->lines().at(line).indexOf(needle) + offset);
}

} // namespace

class tst_MemoColouring : public QObject
{
    Q_OBJECT

private slots:
    void partsOfAStyleInTheirColours();
    void blockStyleIsReadAsRules();
    void coloursReadWellOnTheBackground();
    void wholeSheetViewsInColour();
};

void tst_MemoColouring::partsOfAStyleInTheirColours()
{
    MainFormFixture f;
    f.start({f.writeSheet(QStringLiteral("site.css"), Sheet)});
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    // A panel change puts the style in the panel's form, marker line and all.
    QTest::mouseClick(f.find<QToolButton>("Text_Align_Left"), Qt::LeftButton);
    const QString text = memo->toPlainText();
    const QTextDocument *doc = memo->document();

    // Wherever the panel put them, each part has its colour.
    const auto colourOfText = [&](const QString &needle, int offset = 0) {
        const int at = int(text.indexOf(needle));
        if (at < 0)
            return QColor(Qt::magenta);
        const QTextBlock block = doc->findBlock(at);
        return colourAt(block, at - block.position() + offset);
    };
    QCOMPARE(colourOfText(QStringLiteral("x-note")), colourOf(CssRole::Property));
    QCOMPARE(colourOfText(QStringLiteral("\"a\"")), colourOf(CssRole::String));
    QCOMPARE(colourOfText(QStringLiteral("/* why */")), colourOf(CssRole::Comment));
    QVERIFY(text.contains(UnsupportedMarker));
    QCOMPARE(colourOfText(UnsupportedMarker, 10), colourOf(CssRole::Marker));
    const int colon = int(text.indexOf(QStringLiteral("x-note:")));
    const QTextBlock declaration = doc->findBlock(colon);
    QVERIFY(formatAt(declaration, colon - declaration.position() + 6).foreground().style() ==
            Qt::NoBrush);
}

void tst_MemoColouring::blockStyleIsReadAsRules()
{
    MainFormFixture f;
    f.start({f.writeSheet(QStringLiteral("site.css"), Sheet)});
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    auto *apply = f.find<QPushButton>("BtnStyleUpdate");
    auto *list = f.find<StyleListView>("ListTag");
    // Nor is the first colouring after start-up.
    QCoreApplication::processEvents();
    QVERIFY(apply->isHidden());

    for (int round = 0; round < 2; ++round) {
        list->setCurrentRow(1);
        QVERIFY(memo->toPlainText().contains(QStringLiteral("p { color: black; }")));
        const QTextBlock rule = memo->document()->firstBlock();
        const int p = int(rule.text().indexOf(u'p'));
        QCOMPARE(colourAt(rule, p), colourOf(CssRole::Selector));
        QCOMPARE(colourAt(rule, int(rule.text().indexOf(QStringLiteral("color")))),
                 colourOf(CssRole::Property));
        // Colouring the text again is no typing: nothing waits to be applied.
        QVERIFY(apply->isHidden());
        QVERIFY(!f.form->sheet().SheetModified());

        list->setCurrentRow(0);
        const QTextBlock first = memo->document()->firstBlock();
        QCOMPARE(colourAt(first, int(first.text().indexOf(QStringLiteral("color")))),
                 colourOf(CssRole::Property));
        QVERIFY(apply->isHidden());
        QCOMPARE(memo->toPlainText().split(u'\n'), f.form->sheet().memoLines());
    }
}

void tst_MemoColouring::coloursReadWellOnTheBackground()
{
    const QColor background = QPlainTextEdit().palette().color(QPalette::Base);
    QVERIFY(luminance(background) > 0.8); // the program's light background
    QList<QColor> seen;
    for (CssRole role : {CssRole::Selector, CssRole::Property, CssRole::Value, CssRole::Comment,
                         CssRole::String, CssRole::AtRule, CssRole::Marker}) {
        const QTextCharFormat format = cssRoleFormat(role);
        const QColor ink = format.foreground().color();
        const QColor paper = format.hasProperty(QTextFormat::BackgroundBrush)
                                 ? format.background().color()
                                 : background;
        QVERIFY2(contrast(ink, paper) >= 4.5, qPrintable(ink.name()));
        QVERIFY2(!seen.contains(ink), qPrintable(ink.name()));
        seen.append(ink);
    }
}

// "Текущий CSS" and "Исходный CSS" colour each line as the memo would, from
// the lines above it, and the sheet's view keeps doing so for the lines a
// change through the memo or the panel moved or rewrote; the painted view
// shows the comment's colour.
void tst_MemoColouring::wholeSheetViewsInColour()
{
    MainFormFixture f;
    f.start({f.writeSheet(QStringLiteral("long.css"), longSheet())});
    auto *viewer = f.find<QTabWidget>("Viewer");
    auto *sheetView = f.find<SheetView>("HCSSMemo");
    auto *diskView = f.find<SheetView>("HCssInDiskMemo");

    for (auto [tab, view] : {std::pair{PreviewBinder::CSSView, sheetView},
                             std::pair{PreviewBinder::CssDiskView, diskView}}) {
        clickTab(viewer, tab);
        QVERIFY(view->lineCount() > 500);
        QCOMPARE(letterAt(view, QStringLiteral("DIV.c7")), u's');
        QCOMPARE(letterAt(view, QStringLiteral("x-note")), u'p');
        QCOMPARE(letterAt(view, QStringLiteral("/* why")), u'c');
        QCOMPARE(letterAt(view, QStringLiteral("@supports")), u'a');
        QCOMPARE(letterAt(view, QStringLiteral("still a comment")), u'c');
        if (view == diskView)
            QCOMPARE(letterAt(view, UnsupportedMarker), u'm');
        const QString wrong = firstWrongLine(view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Two lines more in the first style move every line below it.
    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\nx-late: 1;\nx-more: 2;"));
    QTest::mouseClick(f.find<QPushButton>("BtnStyleUpdate"), Qt::LeftButton);
    clickTab(viewer, PreviewBinder::CSSView);
    QCOMPARE(letterAt(sheetView, QStringLiteral("x-more")), u'p');
    QString wrong = firstWrongLine(sheetView);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A style far down changed through the panel, the view in sight.
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    auto *list = f.find<StyleListView>("ListTag");
    const QList<QListWidgetItem *> far =
        list->findItems(QStringLiteral("DIV.c24"), Qt::MatchExactly);
    QCOMPARE(far.size(), 1);
    list->setCurrentItem(far.first());
    f.find<PageControl>("TABPANEL")->setCurrentIndex(TextEditing::MarginPadding);
    auto *top = f.find<QLineEdit>("MarginTop");
    QTRY_VERIFY(top->isVisible());
    QTest::mouseClick(top, Qt::LeftButton);
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("5"));
    QTest::keyClick(top, Qt::Key_Return);
    QCOMPARE(letterAt(sheetView, QStringLiteral("5px")), u'v');
    wrong = firstWrongLine(sheetView);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The painted comment: some pixel of its line in the comment's grey.
    const qsizetype comment = lineWith(sheetView, QStringLiteral("still a comment"));
    sheetView->verticalScrollBar()->setValue(int(comment));
    const QImage image = sheetView->viewport()->grab().toImage();
    const QColor grey = colourOf(CssRole::Comment);
    bool seen = false;
    for (int y = 0; y < sheetView->fontMetrics().lineSpacing() + 4 && !seen; ++y) {
        for (int x = 0; x < image.width() && !seen; ++x) {
            const QColor c = image.pixelColor(x, y);
            seen = std::abs(c.red() - grey.red()) + std::abs(c.green() - grey.green()) +
                       std::abs(c.blue() - grey.blue()) <
                   24;
        }
    }
    QVERIFY(seen);
}

QTEST_MAIN(tst_MemoColouring)
#include "tst_memocolouring.moc"

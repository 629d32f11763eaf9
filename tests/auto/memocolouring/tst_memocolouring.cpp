// The memo CSSMemo in colour, in the real window: each part of a style's
// text in its own colour, the inner text of a block style read as rules,
// colours that read well on the light background, and colouring that never
// passes for typing.
#include "../mainwindow/mainformfixture.h"
#include "ui/mainwindow/csshighlighter.h"
#include "ui/mainwindow/stylelistview.h"

#include <QPushButton>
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

} // namespace

class tst_MemoColouring : public QObject
{
    Q_OBJECT

private slots:
    void partsOfAStyleInTheirColours();
    void blockStyleIsReadAsRules();
    void coloursReadWellOnTheBackground();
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

QTEST_MAIN(tst_MemoColouring)
#include "tst_memocolouring.moc"

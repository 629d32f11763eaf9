#include "ui/preview/htmlsourceeditor.h"
#include "ui/flowtoolbar.h"
#include "ui/preview/tagcolourformat.h"
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qm::core;

namespace {

const char *const quickInsertHint = "Быстрая вставка в HTML";

// QTextDocument keeps paragraph separators between lines; the file has "\n".
QString documentText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// QTextEdit fills a new text in the format at its caret; a page or a message
// must start from the default colour instead.
void setPlainTextInDefaultColour(QTextEdit *edit, const QString &text)
{
    QTextCursor caret = edit->textCursor();
    caret.clearSelection();
    edit->setTextCursor(caret);
    edit->setCurrentCharFormat(QTextCharFormat());
    edit->setPlainText(text);
}

// Longest stretch of a line shown as one block (see displayBreaks).
constexpr qsizetype LongestShownLine = 2000;

// Pasted or dropped text starts real lines where it has line breaks, also
// inside a block that continues a line cut for display (a text document
// would give the new blocks that block's format, and with it the mark).
class HtmlTextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source || !source->hasText() || textInteractionFlags() == Qt::NoTextInteraction ||
            isReadOnly())
            return;
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        QTextCharFormat format = cursor.charFormat();
        format.clearProperty(QTextFormat::ObjectType);
        insertLines(cursor, source->text(), format);
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};

// A quick-insert button as wide as its caption and a little room: so the
// bar keeps to one row at the window's first size, and the editor below it
// keeps its lines.
class InsertButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override
    {
        const QSize hint = QToolButton::sizeHint();
        return QSize(qMin(hint.width(), fontMetrics().horizontalAdvance(text()) + 8),
                     hint.height());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

HtmlSourceEditor::HtmlSourceEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PHTML"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new FlowToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    auto *panel4 = new QWidget(ToolBar1);
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *panelLayout = new QHBoxLayout(panel4);
    panelLayout->setContentsMargins(2, 0, 2, 0);
    ProgressBar = new QProgressBar(panel4);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedWidth(80);
    panelLayout->addWidget(ProgressBar);
    ToolBar1->addWidget(panel4);
    ToolBar1->addSeparator();

    QToolButton *recolour = addSpeedButton(QStringLiteral("SpeedButton9"), QStringLiteral("<>"),
                                           QStringLiteral("Обновить раскраску тэгов"));
    recolour->setStyleSheet(QStringLiteral("QToolButton { color: #800000; font-weight: bold; }"));
    connect(recolour, &QToolButton::clicked, this, [this] {
        HTML->setFocus();
        RecolourAllTags();
    });
    const struct
    {
        const char *name;
        const char *caption;
    } tags[] = {{"SpeedButton1", "<br>"},  {"SpeedButton8", "</h1>"},  {"SpeedButton7", "<h1>"},
                {"SpeedButton2", "<div>"}, {"SpeedButton5", "</div>"}, {"SpeedButton3", "<p>"},
                {"SpeedButton4", " id="},  {"SpeedButton6", " class="}};
    for (const auto &tag : tags) {
        QToolButton *button =
            addSpeedButton(QLatin1String(tag.name), QString::fromUtf8(tag.caption),
                           QString::fromUtf8(quickInsertHint));
        connect(button, &QToolButton::clicked, this, &HtmlSourceEditor::InsertTagToHTML);
    }
    QToolButton *link =
        addSpeedButton(QStringLiteral("InsertHyperLinkToHTML"), QStringLiteral("<a../a>"),
                       QString::fromUtf8(quickInsertHint));
    connect(link, &QToolButton::clicked, this, &HtmlSourceEditor::InsertHyperLinkToHTMLClick);
    layout->addWidget(ToolBar1);

    HTML = new HtmlTextEdit(this);
    HTML->setObjectName(QStringLiteral("HTML"));
    HTML->setAcceptRichText(false);
    HTML->setLineWrapMode(QTextEdit::NoWrap);
    HTML->setTabChangesFocus(false);
    HTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HTML->setMaximumHeight(420);
    HTML->setMinimumHeight(1);
    // Cream paper, black ink whatever the desktop theme: the tag colours are
    // chosen against exactly these.
    QPalette palette = HTML->palette();
    palette.setColor(QPalette::Base, QColor(255, 251, 240));
    palette.setColor(QPalette::Text, Qt::black);
    HTML->setPalette(palette);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    HTML->setFont(font);
    const QString hint = QStringLiteral("Источник HTML");
    HTML->setToolTip(hint);
    HTML->setStatusTip(hint);
    HTML->setPlainText(QStringLiteral(
        "Здесь Вы видите и можете изменять код HTML просматриваемой страницы.\n"
        "Это возможно только тогда, когда страницу возможно загрузить с локального или сетевого "
        "диска\n"
        "Чтобы загрузить в редактор страницу выберите в меню Браузер --> Открыть HTML для "
        "редактирования\n"
        "После внесения изменений сохраните их комендой Браузер --> Сохранить HTML"));
    HTML->installEventFilter(this);
    layout->addWidget(HTML, 1);
}

QToolButton *HtmlSourceEditor::addSpeedButton(const QString &name, const QString &caption,
                                              const QString &hint)
{
    auto *button = new InsertButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(button);
    return button;
}

void HtmlSourceEditor::addFileActions(QAction *load, QAction *save)
{
    // The insert position is the separator behind the progress bar.
    QAction *before = ToolBar1->actions().value(1);
    ToolBar1->insertAction(before, load);
    ToolBar1->insertAction(before, save);
}

QString HtmlSourceEditor::sourceText() const
{
    return sourceTextOf(HTML->document());
}

void HtmlSourceEditor::loadSource(const QString &text)
{
    const int caret = HTML->textCursor().position();
    HTML->setUpdatesEnabled(false);
    QTextDocument *document = HTML->document();
    document->setUndoRedoEnabled(false);
    // The old text and the caret's format go first; the new text then goes in
    // with its colours in one go. The caret is kept out of the document while
    // it fills: it would be carried along to the end of the text, and moving
    // it back from there would lay out the whole page at once.
    setPlainTextInDefaultColour(HTML, QString());
    HTML->setTextCursor(QTextCursor());
    setColouredPlainText(document, text, displayBreaks(text, LongestShownLine));
    document->setUndoRedoEnabled(true);
    HTML->setUpdatesEnabled(true);

    QTextCursor cursor(document);
    cursor.setPosition(qMin(caret, document->characterCount() - 1));
    HTML->setTextCursor(cursor);
    HTML->ensureCursorVisible();
    HTML->setFocus();
}

void HtmlSourceEditor::replaceLines(const QStringList &lines)
{
    setPlainTextInDefaultColour(HTML, lines.join(QLatin1Char('\n')));
}

void HtmlSourceEditor::appendLines(const QStringList &lines)
{
    QTextCursor cursor(HTML->document());
    cursor.movePosition(QTextCursor::End);
    // Each line a real one, whatever block the text ended in.
    if (!HTML->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    insertLines(cursor, lines.join(QLatin1Char('\n')), QTextCharFormat());
}

bool HtmlSourceEditor::editorHasFocus() const
{
    return HTML->window()->focusWidget() == HTML;
}

QString HtmlSourceEditor::textNear(int from, int to, int *base) const
{
    // Tags are short: what a key changes in colour is decided within a few
    // thousand characters of the caret. A large page is not copied for it.
    constexpr int Near = 65536;
    const QTextDocument *document = HTML->document();
    const int length = document->characterCount() - 1;
    *base = 0;
    if (length <= 4 * Near)
        return documentText(document);
    const QTextBlock first = document->findBlock(qMax(0, from - Near));
    const QTextBlock last = document->findBlock(qMin(length, to + Near));
    *base = first.position();
    QTextCursor cursor(HTML->document());
    cursor.setPosition(*base);
    cursor.setPosition(qMin(length, last.position() + last.length() - 1), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void HtmlSourceEditor::ColourTagRange(qsizetype from, qsizetype to)
{
    const QString text = documentText(HTML->document());
    applyTagColourRuns(HTML->document(), tagColourRuns(text, from, to), true);
}

void HtmlSourceEditor::RecolourAllTags()
{
    // The colouring works on its own cursor: the caret and the selection stay
    // where they are, and the view keeps its place.
    HTML->setUpdatesEnabled(false);
    ColourTagRange(0, 9999999);
    HTML->setUpdatesEnabled(true);
    HTML->ensureCursorVisible();
}

void HtmlSourceEditor::InsertColouredText(const QString &text, TagColour colour, int offset)
{
    if (!editorHasFocus())
        return;
    QTextCursor cursor = HTML->textCursor();
    const int start = cursor.selectionStart();
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(tagColourValue(colour));
    cursor.beginEditBlock();
    cursor.insertText(text, format);
    cursor.endEditBlock();
    cursor.setPosition(int(
        caretAfterInsertion(start, text.size(), offset, HTML->document()->characterCount() - 1)));
    HTML->setTextCursor(cursor);
}

void HtmlSourceEditor::InsertTagToHTML()
{
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        InsertColouredText(button->text(), TagColour::Maroon, 0);
}

void HtmlSourceEditor::InsertHyperLinkToHTMLClick()
{
    for (const ColouredInsertion &insertion : hyperlinkSkeleton())
        InsertColouredText(insertion.text, insertion.colour, insertion.caretOffset);
}

TagColour HtmlSourceEditor::colourBefore(qsizetype position) const
{
    if (position <= 0)
        return TagColour::Black;
    QTextCursor cursor(HTML->document());
    cursor.setPosition(int(position));
    // The format at a position is the one of the character left of it.
    return cursor.charFormat().foreground().color() == tagColourValue(TagColour::Blue)
               ? TagColour::Blue
               : TagColour::Black;
}

void HtmlSourceEditor::HTMLKeyDown(int key)
{
    const QTextCursor cursor = HTML->textCursor();
    const DeleteKey which = key == Qt::Key_Backspace ? DeleteKey::Backspace : DeleteKey::Delete;
    int base = 0;
    const QString text = textNear(cursor.selectionStart(), cursor.selectionEnd(), &base);
    if (deletionNeedsRecolouring(text, cursor.position() - base,
                                 cursor.selectionEnd() - cursor.selectionStart(), which))
        TagColouringPending = true;
}

void HtmlSourceEditor::HTMLKeyPress(QChar typed)
{
    if (isTagSpecialCharacter(typed))
        TagColouringPending = true;
    const int caret = HTML->textCursor().selectionStart();
    if (caret == 0)
        return;
    // Only the characters just left of the caret matter: the quote case looks
    // at the colour before the quote and scans left to the nearest tag mark.
    int base = 0;
    const QString text = textNear(caret, caret, &base);
    const std::optional<TagColour> colour =
        typedCharacterColour(text, caret - base, colourBefore(caret - 1));
    if (colour)
        HTML->setTextColor(tagColourValue(*colour));
}

void HtmlSourceEditor::HTMLKeyUp()
{
    if (!TagColouringPending)
        return;
    const int caret = HTML->textCursor().position();
    int base = 0;
    const QString text = textNear(caret, caret, &base);
    const TagRange range = tagRangeAroundCaret(text, caret - base);
    QList<TagColourRun> runs = tagColourRuns(text, range.from, range.to);
    for (TagColourRun &run : runs)
        run.start += base;
    HTML->setUpdatesEnabled(false);
    applyTagColourRuns(HTML->document(), runs, true);
    HTML->setUpdatesEnabled(true);
    TagColouringPending = false;
}

void HtmlSourceEditor::editAsOneStep(const std::function<void(QTextCursor &)> &edit)
{
    QTextCursor cursor = HTML->textCursor();
    cursor.beginEditBlock();
    edit(cursor);
    cursor.endEditBlock();
    HTML->setTextCursor(cursor);
    HTML->ensureCursorVisible();
}

bool HtmlSourceEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != HTML)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        HTMLKeyUp();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    // An edit that touches a tag character is made here, as one undo step, so
    // that the recolouring on key release joins it: one undo takes back the
    // character and its colours together.
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
        // A new line is a real one, also inside a line cut for display.
        editAsOneStep([](QTextCursor &cursor) {
            cursor.removeSelectedText();
            cursor.insertBlock(QTextBlockFormat());
        });
        return true;
    }
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && plain &&
        !HTML->textCursor().hasSelection()) {
        // A cut made for display holds no character: the key deletes the
        // character beyond it.
        QTextCursor cursor = HTML->textCursor();
        if (key->key() == Qt::Key_Backspace && cursor.atBlockStart() &&
            continuesLine(cursor.block())) {
            cursor.setPosition(cursor.position() - 1);
            HTML->setTextCursor(cursor);
        } else if (key->key() == Qt::Key_Delete && cursor.atBlockEnd() &&
                   continuesLine(cursor.block().next())) {
            cursor.setPosition(cursor.position() + 1);
            HTML->setTextCursor(cursor);
        }
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        HTMLKeyDown(key->key());
        if (!TagColouringPending || !plain)
            return false;
        const bool backspace = key->key() == Qt::Key_Backspace;
        editAsOneStep([backspace](QTextCursor &cursor) {
            if (cursor.hasSelection())
                cursor.removeSelectedText();
            else if (backspace)
                cursor.deletePreviousChar();
            else
                cursor.deleteChar();
        });
        return true;
    }
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || !plain)
        return false;
    HTMLKeyPress(typed.at(0));
    if (!TagColouringPending)
        return false;
    editAsOneStep([&typed](QTextCursor &cursor) { cursor.insertText(typed); });
    return true;
}

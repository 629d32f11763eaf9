#pragma once
#include "core/preview/tagcolouring.h"
#include <functional>
#include <QWidget>

class QAction;
class QProgressBar;
class QTextCursor;
class QTextEdit;
class QToolBar;
class QToolButton;

// The panel below the browser: the page's source in the rich edit `HTML`
// with its tag colouring and typing aids, and the tool bar above it with the
// progress bar and the quick-insert buttons. It knows nothing of files; the
// preview pane loads and saves through it.
class HtmlSourceEditor : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlSourceEditor(QWidget *parent = nullptr);

    QToolBar *ToolBar1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QTextEdit *HTML = nullptr;

    // Puts the load and save commands on the tool bar, after the progress bar.
    void addFileActions(QAction *load, QAction *save);

    // The text exactly as the user sees it, lines joined by "\n".
    QString sourceText() const;
    // Shows a loaded page: all of it coloured, the caret kept at the same
    // character offset (or at the end of a shorter text), nothing to undo.
    void loadSource(const QString &text);
    // Replaces the text by plain lines in the default colour.
    void replaceLines(const QStringList &lines);
    // Adds plain lines in the default colour below the text.
    void appendLines(const QStringList &lines);

    // Whether the rich edit holds the focus of its window: the quick-insert
    // buttons take no focus, so a click on them leaves it where it was.
    bool editorHasFocus() const;

    void ColourTagRange(qsizetype from, qsizetype to);
    void RecolourAllTags();
    void InsertColouredText(const QString &text, qm::core::TagColour colour, int offset);

public slots:
    void InsertTagToHTML();
    void InsertHyperLinkToHTMLClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addSpeedButton(const QString &name, const QString &caption, const QString &hint);
    // The document's text around [from, to] (all of it for a small page),
    // with the position of its first character.
    QString textNear(int from, int to, int *base) const;
    void HTMLKeyDown(int key);
    void HTMLKeyPress(QChar typed);
    void HTMLKeyUp();
    void editAsOneStep(const std::function<void(QTextCursor &)> &edit);
    qm::core::TagColour colourBefore(qsizetype position) const;

    bool TagColouringPending = false;
};

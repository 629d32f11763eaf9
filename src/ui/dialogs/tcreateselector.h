#pragma once
#include <functional>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
namespace qm::core {
struct ResultList;
struct SelectorDraft;
} // namespace qm::core

// The selector constructor: composes the selector of a new style from tags,
// an id or a class, a pseudo-element or pseudo-class, and chains of
// descendants and siblings. Created once and reused: each showing starts a
// new selector but keeps the page, the other pages' selections and the hint.
class TCreateSelector : public QDialog
{
    Q_OBJECT

public:
    explicit TCreateSelector(QWidget *parent = nullptr);

    // Set by the caller before showing: every style name preceded by a blank.
    QString ExistingSelectors;
    // The composed selector after "Готово"; empty after "Отмена" or the close box.
    QString NewSelector;

    // Shows the dialog modally for a sheet with these style names and returns
    // `NewSelector`.
    QString askSelector(const QStringList &styleNames);
    // The same with a dialog of its own.
    static QString ask(QWidget *parent, const QStringList &styleNames);

public slots:
    // Shows a hint (a tag explanation, the long part of a control's hint) in `LabelHint`.
    void showHint(const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ListTagHTMLClick(QListWidget *list);
    void ListTagHTMLDblClick(QListWidget *list);
    void ListTagHTMLMouseMove(QListWidget *list, QPoint pos);
    void ComboIDChange();
    void ComboClassChange();
    void ComboExit(QComboBox *combo);
    void psevdoelementClick();
    void psevdoclassClick();
    void AddElementClick();
    void AddPotomokClick();
    void AddSosedClick();
    void DelClick();
    void DelPotomokClick();
    void DelSosedClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void OkClick();
    void CancelClick();

    // The handlers read the controls into these values, apply one rule of
    // the core and write the values back without running any handler.
    qm::core::SelectorDraft readDraft() const;
    void writeDraft(const qm::core::SelectorDraft &draft);
    qm::core::ResultList readResult() const;
    void writeResult(const qm::core::ResultList &result);
    template <typename Rule> void changeDraft(Rule rule);
    template <typename Rule> void changeResult(Rule rule);
    void selectItem(QListWidget *list, const QString &text);
    void connectClicks(QListWidget *list, const std::function<void()> &handler);

    QTabWidget *PageControl1 = nullptr;
    QList<QListWidget *> tagLists;
    QListWidget *ListTagHTML = nullptr;
    QLineEdit *CurrentSelector = nullptr;
    QComboBox *ComboID = nullptr;
    QComboBox *ComboClass = nullptr;
    QListWidget *psevdoelement = nullptr;
    QListWidget *psevdoclass = nullptr;
    QListWidget *Itog = nullptr;
    QListWidget *TagSource = nullptr;
    QLabel *LabelHint = nullptr;
    // Set while the dialog writes its own controls: like the user's edits,
    // only the user's actions run handlers.
    bool syncing = false;
};

/*
 * Builds a CSS selector step by step. A tag chosen on one of the tag pages, an ID and a class
 * typed or picked in the combos, and a pseudo-element and pseudo-class make up the current
 * selector, which the add buttons put into the result list Itog as an element, a descendant or a
 * sibling. The widgets hold all the state: each handler reads them into a SelectorDraft or
 * ResultList value, lets a rule change that value, and writes it back with `syncing` set so the
 * writes do not run the handlers again. askSelector fills ExistingSelectors before exec, FormShow
 * turns it into the combos' lists and clears the rest, and only OkClick sets NewSelector.
 */
#include "ui/dialogs/tcreateselector.h"
#include "core/dialogs/selectorrules.h"
#include "core/dialogs/selectortags.h"
#include "ui/dialogs/hint.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qm::core;

using SelectorTags::NoneItem;

namespace {

// A tag list laid out in two columns that fill top to bottom and scroll sideways.
class TagList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QListWidget::resizeEvent(event);
        // Half the viewport width per cell gives two columns; with top-to-bottom flow and wrapping
        // each column fills before the next, and further items scroll sideways. It is recomputed
        // on each resize because the width changes.
        setGridSize(QSize(viewport()->width() / 2, fontMetrics().height() + 4));
    }
};

// The selected item, not the current one: focus alone makes an item current.
QListWidgetItem *selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString selectedText(const QListWidget *list)
{
    const QListWidgetItem *item = selectedItem(list);
    // Nothing selected reads as NoneItem, so the rules see the same text as when the none entry
    // itself is chosen.
    return item ? item->text() : NoneItem;
}

template <typename W> W *named(W *widget, const QString &name, const QString &hint = QString())
{
    widget->setObjectName(name);
    // An empty hint leaves the tool tip and status tip untouched.
    if (!hint.isEmpty())
        setHint(widget, hint);
    return widget;
}

QLabel *label(const QString &name, const QString &text, QWidget *buddy = nullptr)
{
    // The buddy may be null, as for the tag list caption, which has no control to focus.
    auto *l = named(new QLabel(text), name);
    l->setBuddy(buddy);
    return l;
}

QComboBox *nameCombo(const QString &name, const QString &hint)
{
    auto *combo = named(new QComboBox, name, hint);
    combo->setEditable(true);
    // Names enter the drop-down list only as `ComboExit` puts them there, and
    // what the user types stays as typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

} // namespace

TCreateSelector::TCreateSelector(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateSelector"));
    setWindowTitle(QStringLiteral("CreateSelector"));
    setModal(true);

    PageControl1 = named(new QTabWidget, QStringLiteral("PageControl1"));
    for (const SelectorTags::TagPage &page : SelectorTags::tagPages()) {
        auto *list = named(new TagList, page.listName);
        // Each page starts with NoneItem; FormShow selects it in the first list.
        list->addItem(NoneItem);
        list->addItems(page.tags);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        // Hover hints need move events without a pressed button, and these arrive on the viewport,
        // so tracking and the filter are set there.
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
        connectClicks(list, [this, list] { ListTagHTMLClick(list); });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, list] { ListTagHTMLDblClick(list); });
        PageControl1->addTab(list, page.caption);
        tagLists.append(list);
    }
    // The first page's list is the one FormShow resets; tagPages must give at least one page for
    // first() to have an item.
    ListTagHTML = tagLists.first();
    PageControl1->setCurrentIndex(1);
    // Every page tab stays in sight, as the tabs of several rows would.
    PageControl1->tabBar()->setUsesScrollButtons(false);

    CurrentSelector = named(new QLineEdit, QStringLiteral("CurrentSelector"),
                            QStringLiteral("Допускается автосоздание или ввод с клавиатуры"));
    ComboID = nameCombo(QStringLiteral("ComboID"),
                        QStringLiteral("ID-селектор. Часто используют в документах блочной "
                                       "структуры"));
    ComboClass = nameCombo(
        QStringLiteral("ComboClass"),
        QStringLiteral("Имя класса. Практически любой элемент может быть классифицирован."));
    // The filter sees their focus-out, where ComboExit remembers the typed name.
    for (QComboBox *combo : {ComboID, ComboClass})
        combo->installEventFilter(this);
    connect(ComboID, &QComboBox::editTextChanged, this, [this] {
        // Writes made under `syncing` change the text too; the check keeps them from feeding back
        // into the draft.
        if (!syncing)
            ComboIDChange();
    });
    connect(ComboClass, &QComboBox::editTextChanged, this, [this] {
        if (!syncing)
            ComboClassChange();
    });

    psevdoelement = named(new QListWidget, QStringLiteral("psevdoelement"),
                          QStringLiteral("Псевдоэлемент используют для различного описания "
                                         "отдельных частей селектора"));
    psevdoelement->addItems(SelectorTags::pseudoElements());
    psevdoclass = named(new QListWidget, QStringLiteral("psevdoclass"),
                        QStringLiteral("Псевдокласс используют для различного описания "
                                       "состояний селектора"));
    psevdoclass->addItems(SelectorTags::pseudoClasses());
    for (QListWidget *list : {psevdoelement, psevdoclass}) {
        // Tall enough for every row plus the frame, so no scrolling is needed: 6 rows of 20 pixels
        // with a 1-pixel frame give 120 + 2 + 2 = 124.
        list->setFixedHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 2);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connectClicks(psevdoelement, [this] { psevdoelementClick(); });
    connectClicks(psevdoclass, [this] { psevdoclassClick(); });

    auto *GroupBox1 =
        named(new QGroupBox(QStringLiteral("и его детализация")), QStringLiteral("GroupBox1"));
    auto *details = new QGridLayout(GroupBox1);
    details->addWidget(label(QStringLiteral("Label4"), QStringLiteral("#ID"), ComboID), 0, 0);
    details->addWidget(ComboID, 1, 0);
    details->addWidget(label(QStringLiteral("Label3"), QStringLiteral(".class"), ComboClass), 0, 1);
    details->addWidget(ComboClass, 1, 1);
    details->addWidget(
        label(QStringLiteral("Label5"), QStringLiteral("Псевдоэлемент"), psevdoelement), 2, 0);
    details->addWidget(psevdoelement, 3, 0, Qt::AlignTop);
    details->addWidget(label(QStringLiteral("Label6"), QStringLiteral("Псевдокласс"), psevdoclass),
                       2, 1);
    details->addWidget(psevdoclass, 3, 1, Qt::AlignTop);

    auto button = [this](const QString &name, const QString &text, const QString &hint,
                         void (TCreateSelector::*handler)()) {
        auto *b = named(new QPushButton(text), name, hint);
        // Buttons never become default on focus, so Enter presses Ok, the one default button,
        // wherever focus is.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *commands = new QGridLayout;
    commands->addWidget(button(QStringLiteral("AddElement"), QStringLiteral("Добавить"),
                               QStringLiteral("Добавление в итоговый селектор"),
                               &TCreateSelector::AddElementClick),
                        0, 0);
    commands->addWidget(button(QStringLiteral("AddPotomok"), QStringLiteral("...потомка"),
                               QStringLiteral("Потомок - это элемент, созданный внутри предка"),
                               &TCreateSelector::AddPotomokClick),
                        0, 1);
    commands->addWidget(button(QStringLiteral("AddSosed"), QStringLiteral(".....соседа"),
                               QStringLiteral("Сосед - это сестринский элемент (идущий на одном "
                                              "уровне вложенности)"),
                               &TCreateSelector::AddSosedClick),
                        0, 2);
    commands->addWidget(button(QStringLiteral("Del"), QStringLiteral("Удалить"),
                               QStringLiteral("Удаление текущего селектора"),
                               &TCreateSelector::DelClick),
                        1, 0);
    commands->addWidget(button(QStringLiteral("DelPotomok"), QStringLiteral("...потомка"),
                               QStringLiteral("Удаление потомка в текущем селекторе"),
                               &TCreateSelector::DelPotomokClick),
                        1, 1);
    commands->addWidget(button(QStringLiteral("DelSosed"), QStringLiteral(".....соседа"),
                               QStringLiteral("Удаление соседа в текущем селекторе"),
                               &TCreateSelector::DelSosedClick),
                        1, 2);

    Itog = named(new QListWidget, QStringLiteral("Itog"));
    auto arrow = [this](const QString &name, Qt::ArrowType type, const QString &hint,
                        void (TCreateSelector::*handler)()) {
        auto *b = named(new QToolButton, name, hint);
        b->setArrowType(type);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    auto *moves = new QVBoxLayout;
    moves->addWidget(arrow(QStringLiteral("SpeedButton1"), Qt::UpArrow, QStringLiteral("Вверх"),
                           &TCreateSelector::SpeedButton1Click));
    moves->addWidget(arrow(QStringLiteral("SpeedButton2"), Qt::DownArrow, QStringLiteral("Вниз"),
                           &TCreateSelector::SpeedButton2Click));
    moves->addStretch();
    auto *result = new QHBoxLayout;
    result->addWidget(Itog);
    result->addLayout(moves);

    auto *Ok = button(QStringLiteral("Ok"), QStringLiteral("Готово"),
                      QStringLiteral("Завершение работы мастера"), &TCreateSelector::OkClick);
    Ok->setDefault(true);
    auto *finish = new QHBoxLayout;
    finish->addStretch();
    finish->addWidget(Ok);
    finish->addWidget(button(QStringLiteral("Cancel"), QStringLiteral("Отмена"),
                             QStringLiteral("Отменить создание"), &TCreateSelector::CancelClick));

    auto *right = new QVBoxLayout;
    right->addWidget(
        label(QStringLiteral("Label2"), QStringLiteral("Текущий селектор"), CurrentSelector));
    right->addWidget(CurrentSelector);
    right->addWidget(GroupBox1, 1);
    right->addLayout(commands);
    right->addWidget(label(QStringLiteral("Label7"), QStringLiteral("Итоговый селектор"), Itog));
    right->addLayout(result, 1);
    right->addLayout(finish);

    auto *left = new QVBoxLayout;
    left->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Список тегов HTML")));
    left->addWidget(PageControl1);

    // Never shown: it only holds the texts that ListTagHTMLMouseMove hands to tagHint.
    TagSource = named(new QListWidget(this), QStringLiteral("TagSource"));
    TagSource->addItems(SelectorTags::tagSource());
    TagSource->hide();

    LabelHint = named(new QLabel(QStringLiteral("Строка подсказки")), QStringLiteral("LabelHint"));
    LabelHint->setFrameShape(QFrame::StyledPanel);
    LabelHint->setMinimumWidth(1); // long explanations must not widen the dialog

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(LabelHint);
    resize(720, 520);
}

QString TCreateSelector::askSelector(const QStringList &styleNames)
{
    // FormShow reads this text when exec shows the dialog.
    ExistingSelectors = SelectorRules::existingSelectorsText(styleNames);
    exec();
    // Empty unless Ok was pressed: FormShow clears it and only OkClick sets it.
    return NewSelector;
}

QString TCreateSelector::ask(QWidget *parent, const QStringList &styleNames)
{
    TCreateSelector dialog(parent);
    return dialog.askSelector(styleNames);
}

void TCreateSelector::showHint(const QString &text)
{
    LabelHint->setText(text);
}

bool TCreateSelector::event(QEvent *event)
{
    // The hints of the dialog's own controls go to the hint label; leaving a
    // control (an empty hint) keeps the last one readable.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            showHint(tip);
        return true;
    }
    return QDialog::event(event);
}

bool TCreateSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        for (QListWidget *list : std::as_const(tagLists)) {
            // Only a move over one of the tag lists' viewports counts as hovering over tags.
            if (watched == list->viewport())
                ListTagHTMLMouseMove(list, static_cast<QMouseEvent *>(event)->position().toPoint());
        }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Opening a combo's drop-down list moves focus with the popup reason; that is not leaving
        // the field, so the name is remembered only on a real exit.
        if (watched == ComboID || watched == ComboClass)
            ComboExit(static_cast<QComboBox *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void TCreateSelector::showEvent(QShowEvent *event)
{
    // A window coming back from being minimised is not a new showing.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TCreateSelector::FormShow()
{
    const SelectorRules::FoundNames names = SelectorRules::collectNames(ExistingSelectors);
    // Clearing and filling the combos and lists emits change signals; with `syncing` set none of
    // them reaches the handlers, and the rollback restores the flag when FormShow returns.
    const QScopedValueRollback<bool> quiet(syncing, true);
    ComboID->clear();
    ComboID->addItems(names.ids);
    ComboClass->clear();
    ComboClass->addItems(names.classes);
    ComboID->setEditText(QString());
    ComboClass->setEditText(QString());
    NewSelector.clear();
    CurrentSelector->clear();
    Itog->clear();
    // Tag pages other than the first keep whatever they had selected before.
    for (QListWidget *list : {ListTagHTML, psevdoelement, psevdoclass})
        selectItem(list, NoneItem);
}

void TCreateSelector::ListTagHTMLClick(QListWidget *list)
{
    const QListWidgetItem *item = selectedItem(list);
    // itemSelectionChanged fires when a selection is cleared too; then there is no tag to choose.
    if (!item)
        return;
    const QString tag = item->text();
    changeDraft([&](SelectorDraft &d) { d.chooseTag(tag); });
}

void TCreateSelector::ListTagHTMLDblClick(QListWidget *list)
{
    // The tag is chosen first, so the current selector already holds it when it is added.
    ListTagHTMLClick(list);
    AddElementClick();
}

void TCreateSelector::ListTagHTMLMouseMove(QListWidget *list, QPoint pos)
{
    const QListWidgetItem *item = list->itemAt(pos);
    if (!item)
        return;
    // Hovering marks the item; only a click chooses it.
    const QScopedValueRollback<bool> quiet(syncing, true);
    // setCurrentRow also selects the row in a single-selection list; `syncing` keeps that
    // selection change from running the click handler.
    list->setFocus();
    list->setCurrentRow(list->row(item));
    QStringList source;
    for (int i = 0; i < TagSource->count(); ++i)
        source.append(TagSource->item(i)->text());
    // The hint is looked up among the hidden list's texts on every move.
    showHint(SelectorTags::tagHint(source, item->text()));
}

void TCreateSelector::ComboIDChange()
{
    const QString name = ComboID->currentText();
    // Runs on every keystroke in the combo, so the current selector follows the typing.
    changeDraft([&](SelectorDraft &d) { d.setId(name); });
}

void TCreateSelector::ComboClassChange()
{
    const QString name = ComboClass->currentText();
    changeDraft([&](SelectorDraft &d) { d.setClass(name); });
}

void TCreateSelector::ComboExit(QComboBox *combo)
{
    const QString typed = combo->currentText();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    // rememberName adds the typed name to `items` when it belongs there; an unchanged count means
    // nothing was added and the combo stays as it is.
    SelectorRules::rememberName(items, typed);
    if (items.size() == combo->count())
        return;
    const QScopedValueRollback<bool> quiet(syncing, true);
    // The name goes to the top of the list; inserting can change the current item, so the typed
    // text is set back afterwards.
    combo->insertItem(0, typed);
    combo->setEditText(typed);
}

void TCreateSelector::psevdoelementClick()
{
    const QString item = selectedText(psevdoelement);
    changeDraft([&](SelectorDraft &d) { d.choosePseudoElement(item); });
}

void TCreateSelector::psevdoclassClick()
{
    const QString item = selectedText(psevdoclass);
    changeDraft([&](SelectorDraft &d) { d.choosePseudoClass(item); });
}

void TCreateSelector::AddElementClick()
{
    const QString current = CurrentSelector->text();
    // The rule gets the current selector's text; writeResult leaves CurrentSelector as it stands.
    changeResult([&](ResultList &r) { r.addElement(current); });
}

void TCreateSelector::AddPotomokClick()
{
    const QString current = CurrentSelector->text();
    changeResult([&](ResultList &r) { r.addDescendant(current); });
}

void TCreateSelector::AddSosedClick()
{
    const QString current = CurrentSelector->text();
    changeResult([&](ResultList &r) { r.addSibling(current); });
}

void TCreateSelector::DelClick()
{
    // The deletes act on the row readResult passes as `selected`; with no selection it is -1.
    changeResult([](ResultList &r) { r.deleteItem(); });
}

void TCreateSelector::DelPotomokClick()
{
    changeResult([](ResultList &r) { r.deleteDescendant(); });
}

void TCreateSelector::DelSosedClick()
{
    changeResult([](ResultList &r) { r.deleteSibling(); });
}

void TCreateSelector::SpeedButton1Click()
{
    // Moves act on the selected row; writeResult makes the row the rule leaves selected current
    // again.
    changeResult([](ResultList &r) { r.moveUp(); });
}

void TCreateSelector::SpeedButton2Click()
{
    changeResult([](ResultList &r) { r.moveDown(); });
}

void TCreateSelector::OkClick()
{
    // finalSelector combines the result list with the current selector's text.
    NewSelector = readResult().finalSelector(CurrentSelector->text());
    accept();
}

void TCreateSelector::CancelClick()
{
    reject();
}

SelectorDraft TCreateSelector::readDraft() const
{
    SelectorDraft d;
    d.current = CurrentSelector->text();
    d.id = ComboID->currentText();
    d.cls = ComboClass->currentText();
    d.pseudoElement = selectedText(psevdoelement);
    d.pseudoClass = selectedText(psevdoclass);
    // The enabled state is part of the draft: a rule may turn the pseudo-class list off, and
    // writeDraft applies that.
    d.pseudoClassEnabled = psevdoclass->isEnabled();
    return d;
}

void TCreateSelector::writeDraft(const SelectorDraft &d)
{
    const QScopedValueRollback<bool> quiet(syncing, true);
    CurrentSelector->setText(d.current);
    // Set only when the rule changed the text, so the combo being typed in keeps its text and
    // cursor as they are.
    if (ComboID->currentText() != d.id)
        ComboID->setEditText(d.id);
    if (ComboClass->currentText() != d.cls)
        ComboClass->setEditText(d.cls);
    selectItem(psevdoelement, d.pseudoElement);
    selectItem(psevdoclass, d.pseudoClass);
    psevdoclass->setEnabled(d.pseudoClassEnabled);
}

ResultList TCreateSelector::readResult() const
{
    ResultList r;
    for (int i = 0; i < Itog->count(); ++i)
        r.items.append(Itog->item(i)->text());
    const QListWidgetItem *item = selectedItem(Itog);
    r.selected = item ? Itog->row(item) : -1;
    return r;
}

void TCreateSelector::writeResult(const ResultList &r)
{
    const QScopedValueRollback<bool> quiet(syncing, true);
    Itog->clear();
    Itog->addItems(r.items);
    // Refilling the list loses the selection, so the row the rule left selected is made current
    // again; -1 leaves none.
    Itog->setCurrentRow(r.selected);
}

template <typename Rule> void TCreateSelector::changeDraft(Rule rule)
{
    // The draft is read afresh from the widgets each time, so it can never fall behind what they
    // show.
    SelectorDraft d = readDraft();
    rule(d);
    writeDraft(d);
}

template <typename Rule> void TCreateSelector::changeResult(Rule rule)
{
    ResultList r = readResult();
    rule(r);
    writeResult(r);
}

void TCreateSelector::selectItem(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // The old selection goes first, so text not found in the list leaves nothing selected, which
    // selectedText reads back as NoneItem.
    list->clearSelection();
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

void TCreateSelector::connectClicks(QListWidget *list, const std::function<void()> &handler)
{
    // A click that changes the selection emits both signals, so the handler can run twice for one
    // click; clicking the item already selected emits only itemClicked.
    connect(list, &QListWidget::itemClicked, this, handler);
    // Arrow keys choose as a click does; selections made here do not.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, handler] {
        if (!syncing)
            handler();
    });
}

/*
 * Drives the selector constructor dialog through its named child controls with real mouse and key
 * events, then checks the composed selector in the CurrentSelector line, the Itog result list,
 * NewSelector and the hint label. Each test gets a fresh dialog from init, and cleanup destroys
 * it, so no state carries over between functions. Most tests call showWith first, which fills
 * ExistingSelectors and shows the window. The helpers find controls only by object name, so
 * renaming a control in the dialog breaks these tests.
 */
#include "ui/dialogs/tcreateselector.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace qm::core;

// Drives the selector constructor through its controls, as a user would.
class tst_SelectorDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showStepOffersExistingNames();
    void showStepStartsAfresh();
    void classThenPseudoElementThenId();
    void pseudoClassOnlyForAnchors();
    void pseudoElementNeedsASelector();
    void descendantAndSiblingChains();
    void resultListOrder();
    void finishing_data();
    void finishing();
    void cancelGivesNothing_data();
    void cancelGivesNothing();
    void hoverExplainsTags_data();
    void hoverExplainsTags();
    void typedNamesAreRemembered();
    void controlHintsReachTheHintLabel();

private:
    // Looks a control up by object name; qFatal ends the whole run instead of letting a later null
    // dereference crash, and prints which name is missing.
    template <typename T> T *find(const QString &name) const
    {
        T *w = dialog->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString current() const { return find<QLineEdit>("CurrentSelector")->text(); }
    QStringList items(const QString &list) const;
    QStringList comboItems(const QString &combo) const;
    void showWith(const QStringList &styles);
    void click(const QString &list, const QString &item);
    void press(const QString &button)
    {
        QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
    }
    void type(const QString &combo, const QString &text);
    void chooseTag(const QString &tag) { click("ListTagHTML", tag); }

    std::unique_ptr<TCreateSelector> dialog;
};

void tst_SelectorDialog::init()
{
    dialog = std::make_unique<TCreateSelector>();
}

void tst_SelectorDialog::cleanup()
{
    dialog.reset();
}

QStringList tst_SelectorDialog::items(const QString &list) const
{
    QStringList texts;
    const auto *w = find<QListWidget>(list);
    for (int i = 0; i < w->count(); ++i)
        texts.append(w->item(i)->text());
    return texts;
}

QStringList tst_SelectorDialog::comboItems(const QString &combo) const
{
    QStringList texts;
    const auto *w = find<QComboBox>(combo);
    for (int i = 0; i < w->count(); ++i)
        texts.append(w->itemText(i));
    return texts;
}

// Writes each style with a leading blank, the same form askSelector stores (cancelGivesNothing
// expects " BODY"), so the show step parses what it would get in real use.
void tst_SelectorDialog::showWith(const QStringList &styles)
{
    dialog->ExistingSelectors.clear();
    for (const QString &s : styles)
        dialog->ExistingSelectors += ' ' + s;
    dialog->show();
    // Clicks need the window mapped, otherwise visualItemRect and the viewport events have nowhere
    // to land.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// A click on an item of a list, the way the mouse does it; a tag list's page
// is brought to the front first.
void tst_SelectorDialog::click(const QString &list, const QString &item)
{
    auto *w = find<QListWidget>(list);
    auto *pages = find<QTabWidget>("PageControl1");
    // Only lists that are pages of PageControl1 need this; lists such as Itog or psevdoelement are
    // always on screen.
    if (pages->indexOf(w) >= 0)
        pages->setCurrentWidget(w);
    const QList<QListWidgetItem *> found = w->findItems(item, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    w->scrollToItem(found.first());
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(found.first()).center());
}

void tst_SelectorDialog::type(const QString &combo, const QString &text)
{
    QLineEdit *edit = find<QComboBox>(combo)->lineEdit();
    // Selecting all first makes the typed text replace the old one; an empty text is turned into
    // Backspace because keyClicks with an empty string sends no key at all.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

void tst_SelectorDialog::showStepOffersExistingNames()
{
    showWith({"BODY", "P.intro", "#menu", "A.nav:hover"});
    // The offered classes come from the existing selectors, and the expected order puts nav, seen
    // later, before intro.
    QCOMPARE(comboItems("ComboClass"), (QStringList{"nav", "intro"}));
    QCOMPARE(comboItems("ComboID"), QStringList{"menu"});
    QVERIFY(find<QComboBox>("ComboClass")->currentText().isEmpty());
    QVERIFY(find<QComboBox>("ComboID")->currentText().isEmpty());
    QVERIFY(current().isEmpty());

    // Choosing an offered class from the drop-down list composes with it.
    chooseTag("P");
    // Index 1 is "intro" in the list checked above.
    find<QComboBox>("ComboClass")->setCurrentIndex(1); // what picking from the list does
    QCOMPARE(current(), "P.intro");
}

void tst_SelectorDialog::showStepStartsAfresh()
{
    showWith({"DIV.main-menu"});
    QCOMPARE(comboItems("ComboClass"), QStringList{"main-menu"});
    auto *pages = find<QTabWidget>("PageControl1");
    // The first show opens on the page titled Текст.
    QCOMPARE(pages->tabText(pages->currentIndex()), "Текст");
    chooseTag("A");
    click("ListBox2", "TD");
    press("AddElement");
    type("ComboClass", "x");
    dialog->hide();

    // A second show must clear the combos, the current selector, the result list and the tag
    // choice, while keeping the page last shown and ListBox2's selected item.
    showWith({"H1#top"});
    QCOMPARE(comboItems("ComboClass"), QStringList{});
    QCOMPARE(comboItems("ComboID"), QStringList{"top"});
    QVERIFY(current().isEmpty());
    QVERIFY(items("Itog").isEmpty());
    QVERIFY(find<QComboBox>("ComboClass")->currentText().isEmpty());
    QCOMPARE(find<QListWidget>("ListTagHTML")->currentItem()->text(), "[none]");
    // The page shown last and the other pages' selections stay.
    QCOMPARE(pages->currentWidget()->objectName(), "ListBox2");
    QCOMPARE(find<QListWidget>("ListBox2")->currentItem()->text(), "TD");
    QVERIFY(dialog->NewSelector.isEmpty());
}

void tst_SelectorDialog::classThenPseudoElementThenId()
{
    showWith({});
    chooseTag("P");
    QCOMPARE(current(), "P");
    type("ComboClass", "intro");
    QCOMPARE(current(), "P.intro");
    click("psevdoelement", ":first-line");
    QCOMPARE(current(), "P.intro:first-line");
    type("ComboID", "id");
    // Typing an ID replaces the class rather than joining it: the class combo is cleared and the
    // pseudo-element stays at the end.
    QCOMPARE(current(), "P#id:first-line");
    QVERIFY(find<QComboBox>("ComboClass")->currentText().isEmpty());
    type("ComboID", "");
    QCOMPARE(current(), "P:first-line");
}

void tst_SelectorDialog::pseudoClassOnlyForAnchors()
{
    showWith({});
    auto *pseudoClasses = find<QListWidget>("psevdoclass");
    // The psevdoclass list is enabled only while A is the chosen tag.
    chooseTag("[none]");
    QVERIFY(!pseudoClasses->isEnabled());
    chooseTag("A");
    QVERIFY(pseudoClasses->isEnabled());
    click("psevdoclass", ":hover");
    QCOMPARE(current(), "A:hover");
    type("ComboClass", "nav");
    QCOMPARE(current(), "A.nav:hover");
    // Choosing a pseudo-element drops the pseudo-class, whose list goes back to [none].
    click("psevdoelement", ":first-letter");
    QCOMPARE(current(), "A.nav:first-letter");
    QCOMPARE(pseudoClasses->currentItem()->text(), "[none]");
    // Choosing another tag disables the list and the selector loses both the class and the
    // pseudo-element.
    chooseTag("P");
    QVERIFY(!pseudoClasses->isEnabled());
    QCOMPARE(current(), "P");
}

void tst_SelectorDialog::pseudoElementNeedsASelector()
{
    showWith({});
    // With nothing composed yet, a pseudo-element click leaves the selector empty.
    click("psevdoelement", ":before");
    QVERIFY(current().isEmpty());
    // A selector typed by hand takes it.
    QTest::keyClicks(find<QLineEdit>("CurrentSelector"), "UL LI");
    click("psevdoelement", ":after");
    QCOMPARE(current(), "UL LI:after");
}

void tst_SelectorDialog::descendantAndSiblingChains()
{
    showWith({});
    chooseTag("DIV");
    press("AddElement");
    chooseTag("P");
    // AddPotomok joins the chosen tag to the current result item with a blank and AddSosed with a
    // plus; DelSosed and DelPotomok then take the last part off again, in reverse order.
    press("AddPotomok");
    chooseTag("SPAN");
    press("AddSosed");
    QCOMPARE(items("Itog"), QStringList{"DIV P+SPAN"});
    press("DelSosed");
    QCOMPARE(items("Itog"), QStringList{"DIV P"});
    press("DelPotomok");
    QCOMPARE(items("Itog"), QStringList{"DIV"});
    // Nothing chosen: no dangling combinator.
    chooseTag("[none]");
    press("AddSosed");
    press("AddPotomok");
    QCOMPARE(items("Itog"), QStringList{"DIV"});
    press("Del");
    QVERIFY(items("Itog").isEmpty());
}

void tst_SelectorDialog::resultListOrder()
{
    showWith({});
    for (const QString tag : {"H1", "H2", "H3"}) {
        chooseTag(tag);
        press("AddElement");
    }
    auto *result = find<QListWidget>("Itog");
    // Each AddElement makes the new item current, so after three adds row 2 (H3) is current.
    QCOMPARE(result->currentRow(), 2);
    // H1,H2,H3 with H3 current: the first move up gives H1,H3,H2, the second H3,H1,H2, and the
    // third leaves the list as it is because H3 is already at the top.
    press("SpeedButton1");
    press("SpeedButton1");
    press("SpeedButton1");
    QCOMPARE(items("Itog"), (QStringList{"H3", "H1", "H2"}));
    QCOMPARE(result->currentRow(), 0);
    click("Itog", "H1");
    // SpeedButton2 moves the current item down and keeps it current.
    press("SpeedButton2");
    QCOMPARE(items("Itog"), (QStringList{"H3", "H2", "H1"}));
    QCOMPARE(result->currentItem()->text(), "H1");
    // Deleting the last row makes the row above it, H2, current.
    press("Del");
    QCOMPARE(result->currentItem()->text(), "H2");
    // A double click on a tag chooses and adds it.
    auto *list = find<QListWidget>("ListTagHTML");
    find<QTabWidget>("PageControl1")->setCurrentWidget(list);
    QListWidgetItem *em = list->findItems("EM", Qt::MatchExactly).first();
    list->scrollToItem(em);
    const QRect rect = list->visualItemRect(em);
    // The single click comes first because a real double click is preceded by a press and release;
    // the pair both chooses EM and appends it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(items("Itog"), (QStringList{"H3", "H2", "EM"}));
}

void tst_SelectorDialog::finishing_data()
{
    QTest::addColumn<QStringList>("tagsAdded");
    QTest::addColumn<QString>("lastTag");
    QTest::addColumn<QString>("result");
    // Items in the result list are joined with a comma and a blank, and the tag still chosen is
    // ignored; with an empty list the current selector is the result, and with [none] it is the
    // empty string.
    QTest::newRow("group") << QStringList{"H1", "H2"} << "P"
                           << "H1, H2";
    QTest::newRow("one item") << QStringList{"TD"} << "P"
                              << "TD";
    QTest::newRow("empty result list") << QStringList{} << "P"
                                       << "P";
    QTest::newRow("nothing at all") << QStringList{} << "[none]"
                                    << "";
}

void tst_SelectorDialog::finishing()
{
    QFETCH(QStringList, tagsAdded);
    QFETCH(QString, lastTag);
    QFETCH(QString, result);
    showWith({});
    for (const QString &tag : tagsAdded) {
        chooseTag(tag);
        press("AddElement");
    }
    chooseTag(lastTag);
    press("Ok");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->NewSelector, result);
}

void tst_SelectorDialog::cancelGivesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Отмена") << false;
    QTest::newRow("close box") << true;
}

void tst_SelectorDialog::cancelGivesNothing()
{
    QFETCH(bool, closeBox);
    // Each run through the modal entry point starts from an empty result.
    dialog->NewSelector = "left over";
    // The zero timer fires inside the modal event loop that askSelector starts, so the lambda acts
    // on the open dialog; capturing by reference is fine because askSelector does not return
    // before it runs.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(dialog->isVisible());
        chooseTag("H1");
        press("AddElement");
        if (closeBox)
            dialog->close();
        else
            press("Cancel");
    });
    // askSelector both stores the styles in ExistingSelectors and returns the chosen selector,
    // here empty after a cancel or a close.
    QCOMPARE(dialog->askSelector({"BODY"}), QString());
    QCOMPARE(dialog->ExistingSelectors, " BODY");
    QVERIFY(dialog->NewSelector.isEmpty());
}

void tst_SelectorDialog::hoverExplainsTags_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("hint");
    QTest::newRow("TR on Все") << "ListTagHTML"
                               << "TR"
                               << "Назначение тега в HTML: строка таблицы";
    QTest::newRow("[none]") << "ListTagHTML"
                            << "[none]"
                            << "Назначение тега в HTML: селектор не выбран, выбирайте для "
                               "\"чистых\" классов или ID";
    QTest::newRow("CENTER on Текст") << "ListBox1"
                                     << "CENTER"
                                     << "Назначение тега в HTML: сокращение для DIV align=center";
    QTest::newRow("META on Блок") << "ListBox4"
                                  << "META"
                                  << "Назначение тега в HTML: общая метаинформация";
}

void tst_SelectorDialog::hoverExplainsTags()
{
    QFETCH(QString, list);
    QFETCH(QString, tag);
    QFETCH(QString, hint);
    showWith({});
    chooseTag("P");
    auto *w = find<QListWidget>(list);
    find<QTabWidget>("PageControl1")->setCurrentWidget(w);
    QListWidgetItem *item = w->findItems(tag, Qt::MatchExactly).first();
    w->scrollToItem(item);
    const QPoint at = w->visualItemRect(item).center();
    // A move with no button pressed is a hover: it writes the tag's description to LabelHint and
    // makes the item current, but composes nothing.
    QMouseEvent move(QEvent::MouseMove, at, w->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->viewport(), &move);
    QCOMPARE(find<QLabel>("LabelHint")->text(), hint);
    QCOMPARE(w->currentItem(), item);
    QCOMPARE(current(), "P"); // hovering does not choose

    // Empty space below the last item of a list changes nothing.
    find<QLabel>("LabelHint")->clear();
    const QPoint below(5, w->viewport()->height() - 1);
    // When the items fill the viewport to its bottom there is no empty space to test, and this
    // check is skipped.
    if (!w->itemAt(below)) {
        QMouseEvent away(QEvent::MouseMove, below, w->viewport()->mapToGlobal(below), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->viewport(), &away);
        QVERIFY(find<QLabel>("LabelHint")->text().isEmpty());
    }
}

void tst_SelectorDialog::typedNamesAreRemembered()
{
    showWith({".note"});
    // Focus changes give focus-out events only in an active window, and leaving the combo is what
    // adds the typed name to it.
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *classes = find<QComboBox>("ComboClass");
    classes->setFocus();
    type("ComboClass", "wide");
    find<QLineEdit>("CurrentSelector")->setFocus();
    // QTRY waits for the focus events; the new name goes before the existing one, and giving focus
    // back and leaving again must not add it twice.
    QTRY_COMPARE(comboItems("ComboClass"), (QStringList{"wide", "note"}));
    QCOMPARE(classes->currentText(), "wide");
    classes->setFocus();
    find<QLineEdit>("CurrentSelector")->setFocus();
    QTRY_COMPARE(comboItems("ComboClass"), (QStringList{"wide", "note"}));
}

void tst_SelectorDialog::controlHintsReachTheHintLabel()
{
    showWith({});
    auto *hint = find<QLabel>("LabelHint");
    QCOMPARE(hint->text(), "Строка подсказки");
    // An enter event on a button copies its tool tip into LabelHint; showHint then lets other code
    // set the label directly.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(find<QPushButton>("AddSosed"), &enter);
    QCOMPARE(hint->text(), "Сосед - это сестринский элемент (идущий на одном уровне вложенности)");
    QCOMPARE(find<QPushButton>("AddSosed")->toolTip(), hint->text());
    dialog->showHint("из главного окна");
    QCOMPARE(hint->text(), "из главного окна");
}

QTEST_MAIN(tst_SelectorDialog)
#include "tst_selectordialog.moc"

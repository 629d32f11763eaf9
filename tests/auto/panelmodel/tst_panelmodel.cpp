/*
 * Tests PanelModel, which turns a style's declaration lines into a PanelState for the panel's
 * widgets and turns that state back into lines, both alone and wired to a SheetController. Parsing
 * goes through DeclarationsToPanel, also reached through the PanelPort interface, and generation
 * through PanelToDeclarations. applyPanelEdit carries an edited state only as far as its PanelEdit
 * asks: Show updates the state, Regenerate also rewrites the memo, and Apply and ApplyHere also
 * commit to the sheet and its undo history, with only Apply emitting aboutToCommit first. Text
 * typed into the memo is committed as its own step before any panel edit.
 */
#include "core/panel/panelmodel.h"
#include "core/session/sheetcontroller.h"
#include "core/sheet/sheettext.h"

#include <QtTest>

using namespace qm::core;

Q_DECLARE_METATYPE(PanelEdit)
Q_DECLARE_METATYPE(SheetMark)
Q_DECLARE_METATYPE(HMassiv)

class tst_PanelModel : public QObject
{
    Q_OBJECT
private slots:
    void parsesThroughThePort();
    void textOnlyStylesAreLeftAlone_data();
    void textOnlyStylesAreLeftAlone();
    void stateChangesNotify();
    void editTravelsAsFarAsAsked_data();
    void editTravelsAsFarAsAsked();
    void applyingKeepsWhatParsingForgets_data();
    void applyingKeepsWhatParsingForgets();
    void textOnlyPanelWritesNothingBack_data();
    void textOnlyPanelWritesNothingBack();
    void typedMemoComesFirst_data();
    void typedMemoComesFirst();
};

namespace {

// A panel attached to a real sheet document holding one empty style "Body".
struct AttachedPanel
{
    PanelModel model;
    // The model is declared first so it is already constructed when the controller receives its
    // address; swapping the two members would hand over an unconstructed object.
    SheetController sheet{nullptr, nullptr, &model};
    // Index 0 must exist for the tests that read Declarations(0), so NewSheet runs before anything
    // else.
    AttachedPanel() { sheet.NewSheet(); }

    // Returns an edited copy only; the model keeps its state until the copy is passed to
    // applyPanelEdit.
    PanelState withMarginTop(const QString &text) const
    {
        PanelState s = model.state();
        s.lengths[MarginTop].text = text;
        s.lengths[MarginTop].set = true;
        return s;
    }
};

} // namespace

void tst_PanelModel::parsesThroughThePort()
{
    PanelModel model;
    model.setInstalledFonts({"Georgia"});
    PanelPort &port = model;
    QSignalSpy changes(&model, &PanelModel::panelChanged);
    // The family is matched case-insensitively against the installed fonts, GEORGIA becoming
    // Georgia; the unknown zoom declaration is kept as text after UnsupportedMarker, and a
    // trailing empty line closes the result.
    const QStringList lines = port.DeclarationsToPanel({"font-family: GEORGIA;", "zoom: 2"}, false);
    QCOMPARE(lines, (QStringList{"; Font-Family: Georgia;", UnsupportedMarker, "zoom:2;", ""}));
    QVERIFY(model.isEnabled());
    QCOMPARE(model.state().fonts[FontFamily].text, QString("Georgia"));
    QCOMPARE(changes.count(), 1);

    // Clearing unsets the font field and counts as a second change.
    port.ClearPanel();
    QVERIFY(!model.state().fonts[FontFamily].set);
    QCOMPARE(changes.count(), 2);
}

void tst_PanelModel::textOnlyStylesAreLeftAlone_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("textOnly");
    QTest::newRow("block style") << QStringList{"  a { color: red }", "b{}"} << true;
    QTest::newRow("base page") << QStringList{"LINK_HTML=C:/Site/Index.html"} << false;
}

void tst_PanelModel::textOnlyStylesAreLeftAlone()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, textOnly);
    PanelModel model;
    // A first parse sets a margin and a display button, so the text-only parse can be seen to undo
    // both.
    model.DeclarationsToPanel({"margin-top: 3em; display: none"}, false);
    // In a text-only case the lines come back untouched and the panel is disabled, even for the
    // base-page line passed with textOnly false.
    QCOMPARE(model.DeclarationsToPanel(lines, textOnly), lines);
    QVERIFY(!model.isEnabled());
    QVERIFY(!model.state().lengths[MarginTop].set);
    QCOMPARE(model.state().lengths[MarginTop].unit, QString("em")); // kept, as ClearPanel does
    QCOMPARE(model.state().down[DisplayGroup], -1);
    // A plain parse, even of no lines, enables the panel again.
    model.DeclarationsToPanel({}, false);
    QVERIFY(model.isEnabled());
}

void tst_PanelModel::stateChangesNotify()
{
    PanelModel model;
    QSignalSpy changes(&model, &PanelModel::panelChanged);
    PanelState s = model.state();
    // Setting a state equal to the current one emits nothing.
    model.setState(s);
    QCOMPARE(changes.count(), 0);
    s.fonts[FontSize] = {true, "Large", -1};
    model.setState(s);
    QCOMPARE(changes.count(), 1);
    // The keyword size empties the unit caption, which the widgets must see.
    QCOMPARE(model.PanelToDeclarations({"  x: y;"}),
             (QStringList{"; Font-size: Large;", "  x: y;"}));
    QCOMPARE(model.state().fontSizeUnit, QString());
    QCOMPARE(changes.count(), 2);
    // Generating again with nothing changed leaves the count at 2.
    model.PanelToDeclarations({});
    QCOMPARE(changes.count(), 2);
}

void tst_PanelModel::editTravelsAsFarAsAsked_data()
{
    QTest::addColumn<PanelEdit>("edit");
    QTest::addColumn<SheetMark>("mark");
    QTest::addColumn<bool>("regenerated");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("focusTaken"); // aboutToCommit came first
    QTest::newRow("show") << PanelEdit::Show << SheetMark::Unchanged << false << false << false;
    QTest::newRow("show, marked") << PanelEdit::Show << SheetMark::Modified << false << false
                                  << false;
    QTest::newRow("regenerate") << PanelEdit::Regenerate << SheetMark::Unchanged << true << false
                                << false;
    QTest::newRow("regenerate, marked")
        << PanelEdit::Regenerate << SheetMark::Modified << true << false << false;
    // Apply commits and emits aboutToCommit first; ApplyHere below commits without that signal.
    QTest::newRow("apply") << PanelEdit::Apply << SheetMark::Unchanged << true << true << true;
    QTest::newRow("apply, marked")
        << PanelEdit::Apply << SheetMark::Modified << true << true << true;
    QTest::newRow("apply here") << PanelEdit::ApplyHere << SheetMark::Modified << true << true
                                << false;
}

// Each step goes exactly as far as asked: the memo waits for Regenerate, the
// sheet and its history for Apply; the mark is set by the mark alone.
void tst_PanelModel::editTravelsAsFarAsAsked()
{
    QFETCH(PanelEdit, edit);
    QFETCH(SheetMark, mark);
    QFETCH(bool, regenerated);
    QFETCH(bool, committed);
    QFETCH(bool, focusTaken);
    AttachedPanel p;
    const QStringList sheetBefore = p.sheet.SheetLines();
    const int topBefore = p.sheet.history().Top();
    QSignalSpy regenerations(&p.model, &PanelModel::declarationsRegenerated);
    QSignalSpy commits(&p.sheet, &SheetController::aboutToCommit);

    // Margin "5" becomes "; Margin-top: 5px;", which is what the memo and the Body style are
    // checked against.
    p.model.applyPanelEdit(p.withMarginTop("5"), edit, mark);

    QVERIFY(p.model.state().lengths[MarginTop].set);
    const QStringList generated{"; Margin-top: 5px;"};
    QCOMPARE(p.sheet.memoLines(), regenerated ? generated : QStringList());
    QCOMPARE(regenerations.count(), regenerated ? 1 : 0);
    QCOMPARE(commits.count(), focusTaken ? 1 : 0);
    QCOMPARE(p.sheet.StyleTable().Declarations(0), committed ? generated : QStringList());
    QCOMPARE(p.sheet.SheetLines() != sheetBefore, committed);
    // Each commit adds exactly one history step.
    QCOMPARE(p.sheet.history().Top(), topBefore + (committed ? 1 : 0));
    // The modified flag follows the mark argument alone, whatever the edit level.
    QCOMPARE(p.sheet.SheetModified(), mark == SheetMark::Modified);
}

void tst_PanelModel::applyingKeepsWhatParsingForgets_data()
{
    QTest::addColumn<bool>("keeping");
    QTest::newRow("kept") << true;
    QTest::newRow("forgotten") << false;
}

// An unticked colour writes no declaration, so parsing the committed style
// back loses the colour; `keep` gets the state from before the commit.
void tst_PanelModel::applyingKeepsWhatParsingForgets()
{
    QFETCH(bool, keeping);
    AttachedPanel p;
    PanelState s = p.model.state();
    s.colors[FontColorPair] = {true, 0x0000FF};
    p.model.applyPanelEdit(s, PanelEdit::Apply);
    QCOMPARE(p.model.state().colors[FontColorPair].color, ColorValue(0x0000FF));

    s = p.model.state();
    s.colors[FontColorPair].ticked = false;
    // Left empty when not keeping, so the state parsed back from the committed style is used as
    // is.
    PanelModel::Keep keep;
    if (keeping)
        keep = [](const PanelState &before, PanelState &after) {
            after.colors[FontColorPair].color = before.colors[FontColorPair].color;
        };
    p.model.applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified, keep);

    // The unticked colour writes no declaration, so the style ends up with no lines.
    QCOMPARE(p.sheet.StyleTable().Declarations(0), QStringList());
    QVERIFY(!p.model.state().colors[FontColorPair].ticked);
    QCOMPARE(p.model.state().colors[FontColorPair].color == 0x0000FF, keeping);
}

void tst_PanelModel::textOnlyPanelWritesNothingBack_data()
{
    QTest::addColumn<HMassiv>("table");
    HMassiv block;
    block.styles = {StyleEntry{"@media print", {"  a { color: red }"}, {}, true}};
    QTest::newRow("block style") << block;
    HMassiv basePage;
    basePage.styles = {StyleEntry{"LINK_HTML", {"LINK_HTML=C:/Site/Index.html;"}, {}, false}};
    QTest::newRow("base-page style") << basePage;
    // No style at all: the panel model itself stays enabled.
    QTest::newRow("empty sheet") << HMassiv();
}

// While the panel shows no style it can edit, an edit changes neither the
// memo nor the sheet; a click still counts as a change.
void tst_PanelModel::textOnlyPanelWritesNothingBack()
{
    QFETCH(HMassiv, table);
    AttachedPanel p;
    // An empty table has no style to select, hence index −1.
    p.sheet.replaceTable(table, table.Count() > 0 ? 0 : -1);
    // Showing the selected style puts the panel into text-only mode for all three tables.
    p.sheet.ListTagClick();
    QVERIFY(p.sheet.textOnlyShown());
    const QStringList memoBefore = p.sheet.memoLines();
    const QStringList sheetBefore = p.sheet.SheetLines();
    QSignalSpy commits(&p.sheet, &SheetController::aboutToCommit);

    // The edit asks for the full Apply, yet no commit, memo change or sheet change may follow.
    p.model.applyPanelEdit(p.withMarginTop("5"), PanelEdit::Apply, SheetMark::Modified);

    QVERIFY(!p.model.writesBack());
    QCOMPARE(p.sheet.memoLines(), memoBefore);
    QCOMPARE(p.sheet.SheetLines(), sheetBefore);
    QCOMPARE(commits.count(), 0);
    QVERIFY(p.sheet.SheetModified());
}

void tst_PanelModel::typedMemoComesFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("change"); // what the panel does
    QTest::addColumn<PanelEdit>("edit");
    QTest::addColumn<QStringList>("memo");  // afterwards
    QTest::addColumn<int>("steps");         // history steps added
    QTest::addColumn<QString>("marginTop"); // the field's number afterwards

    // A Show edit adds no step, so the single step is the typed text; the field keeps the typed 9
    // because the panel only ticked it.
    QTest::newRow("a click in a field keeps the number typed")
        << "margin-top: 9px"
        << "set MarginTop" << PanelEdit::Show << QStringList{"; Margin-top: 9px;"} << 1 << "9";
    // Two steps: the typed text, then the button's commit; the typed colour survives, written back
    // as RED after the new alignment line.
    QTest::newRow("a button adds to the style as typed")
        << "color: red"
        << "press Text_Align_Center" << PanelEdit::Apply
        << QStringList{"; Text-align: center;", "; color: RED;"} << 2 << "";
    // Regenerate commits nothing, so the single step is again the typed text; the new 5 replaces
    // the typed 9 while the typed colour stays.
    QTest::newRow("the field's new number replaces the typed one")
        << "margin-top: 9px; color: red"
        << "MarginTop 5" << PanelEdit::Regenerate
        << QStringList{"; Margin-top: 5px;", "; color: RED;"} << 1 << "5";
}

// Text typed in the memo is applied as a step of its own before a panel
// edit, which then changes only what it changed in the style as typed.
void tst_PanelModel::typedMemoComesFirst()
{
    QFETCH(QString, typed);
    QFETCH(QString, change);
    QFETCH(PanelEdit, edit);
    QFETCH(QStringList, memo);
    QFETCH(int, steps);
    QFETCH(QString, marginTop);
    AttachedPanel p;
    const int topBefore = p.sheet.history().Top();
    // The state the panel showed when the user clicked, before the typing.
    PanelState s = p.model.state();
    // Typing leaves the memo marked as typed and already undoable.
    p.sheet.typeMemoLines({typed});
    QVERIFY(p.sheet.memoTyped());
    QVERIFY(p.sheet.canUndo());
    if (change == "set MarginTop") {
        s.lengths[MarginTop].set = true;
    } else if (change == "MarginTop 5") {
        s.lengths[MarginTop].set = true;
        s.lengths[MarginTop].text = "5";
    } else {
        int group = -1, button = -1;
        // mid(6) drops the "press " prefix, so "press Text_Align_Center" looks up
        // Text_Align_Center.
        QVERIFY(PanelState::findButton(change.mid(6), &group, &button));
        s.pressButton(group, button);
    }

    p.model.applyPanelEdit(s, edit, SheetMark::Modified);

    // Applying the panel edit consumes the typed text, clearing the mark.
    QVERIFY(!p.sheet.memoTyped());
    QCOMPARE(p.sheet.history().Top(), topBefore + steps);
    // MarginTop ends set only in the rows whose change names it; the button row leaves it unset
    // with empty text.
    QCOMPARE(p.model.state().lengths[MarginTop].set, change.contains("MarginTop"));
    QCOMPARE(p.model.state().lengths[MarginTop].text, marginTop);
    QCOMPARE(p.sheet.memoLines(), memo);
}

QTEST_GUILESS_MAIN(tst_PanelModel)
#include "tst_panelmodel.moc"

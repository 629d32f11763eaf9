#include "core/panel/panelmodel.h"
#include "core/sheet/sheettext.h"

#include <QtTest>

using namespace qm::core;

class tst_PanelModel : public QObject
{
    Q_OBJECT
private slots:
    void parsesThroughThePort();
    void textOnlyStylesAreLeftAlone_data();
    void textOnlyStylesAreLeftAlone();
    void stateChangesNotify();
};

void tst_PanelModel::parsesThroughThePort()
{
    PanelModel model;
    model.setInstalledFonts({"Georgia"});
    PanelPort &port = model;
    QSignalSpy changes(&model, &PanelModel::panelChanged);
    const QStringList lines = port.DeclarationsToPanel({"font-family: GEORGIA;", "zoom: 2"}, false);
    QCOMPARE(lines, (QStringList{"; Font-Family: Georgia;", UnsupportedMarker, "zoom:2;", ""}));
    QVERIFY(model.isEnabled());
    QCOMPARE(model.state().fonts[FontFamily].text, QString("Georgia"));
    QCOMPARE(changes.count(), 1);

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
    model.DeclarationsToPanel({"margin-top: 3em; display: none"}, false);
    QCOMPARE(model.DeclarationsToPanel(lines, textOnly), lines);
    QVERIFY(!model.isEnabled());
    QVERIFY(!model.state().lengths[MarginTop].set);
    QCOMPARE(model.state().lengths[MarginTop].unit, QString("em")); // kept, as ClearPanel does
    QCOMPARE(model.state().down[DisplayGroup], -1);
    model.DeclarationsToPanel({}, false);
    QVERIFY(model.isEnabled());
}

void tst_PanelModel::stateChangesNotify()
{
    PanelModel model;
    QSignalSpy changes(&model, &PanelModel::panelChanged);
    PanelState s = model.state();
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
    model.PanelToDeclarations({});
    QCOMPARE(changes.count(), 2);
}

QTEST_GUILESS_MAIN(tst_PanelModel)
#include "tst_panelmodel.moc"

/*
 * Builds the widgets and core objects a PropertyPanel needs so UI tests can drive it: INI settings
 * inside a temporary folder, scripted prompts, a PanelModel and a SheetController wired to them.
 * The constructor installs the panel on the tool bars and tab widget and starts a new sheet. Tests
 * then open sheets with openSheet, reach controls by object name through find and edit, and alter
 * the model directly with setLength or a font box through choose. The memo view follows both the
 * controller's memo and the panel's regenerated declarations.
 */
#pragma once
// A main window in miniature for the panel's tests: the three tool bars, the
// property pages in a narrow right-hand column, a status bar, the hidden
// focus button ZF, and a real sheet controller over a temporary folder.
#include "core/panel/panelmodel.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/dialogs/tcolorform.h"
#include "ui/panel/propertypanel.h"
#include "ui/panel/unitchooser.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

class PanelHarness
{
public:
    // `prepared`: the window made the five pages and the tool-bar dividers
    // itself, as the main window does.
    explicit PanelHarness(bool prepared = false)
        : qsettings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          settings(&qsettings), controller(&prompts, &settings, &model)
    {
        window.resize(800, 600);
        window.setWindowTitle(QStringLiteral("Quillmere"));
        // Each bar is followed by a tool-bar break, so the three stack on separate rows.
        for (QToolBar **bar : {&toolBar4, &toolBar3, &toolBar2}) {
            *bar = new QToolBar(&window);
            window.addToolBar(*bar);
            window.addToolBarBreak();
        }
        toolBar4->setObjectName(QStringLiteral("ToolBar4"));
        toolBar3->setObjectName(QStringLiteral("ToolBar3"));
        toolBar2->setObjectName(QStringLiteral("ToolBar2"));
        // Each bar holds one action before install runs; ToolBar4 also gets a separator when
        // prepared.
        toolBar4->addAction(QStringLiteral("Новый"));
        toolBar3->addAction(QStringLiteral("Вырезать"));
        toolBar2->addAction(QStringLiteral("Отменить"));
        if (prepared)
            toolBar4->addSeparator();

        auto *central = new QWidget(&window);
        auto *row = new QHBoxLayout(central);
        row->setContentsMargins(0, 0, 0, 0);
        memoView = new QPlainTextEdit(central);
        memoView->setObjectName(QStringLiteral("CSSMemo"));
        row->addWidget(memoView, 1);
        tabPanel = new QTabWidget(central);
        tabPanel->setObjectName(QStringLiteral("TABPANEL"));
        tabPanel->setFixedWidth(ColumnWidth);
        // Without prepared the tab widget is still empty when install runs.
        if (prepared)
            for (const QString &page : qm::core::PanelPages())
                tabPanel->addTab(new QWidget, page);
        row->addWidget(tabPanel);
        zf = new QPushButton(central);
        zf->setObjectName(QStringLiteral("ZF"));
        // ZF is 1 by 1 at the corner and lowered beneath its siblings; the panel gets it as focus
        // target, and it takes focus before every commit.
        zf->setGeometry(0, 0, 1, 1);
        zf->lower();
        window.setCentralWidget(central);
        window.statusBar()->setObjectName(QStringLiteral("StatusBar"));

        colorForm = new TColorForm(&window);
        panel = new PropertyPanel(&model, &controller, &prompts, &window);
        panel->install(toolBar4, toolBar3, toolBar2, tabPanel);
        panel->setFocusTarget(zf);
        panel->setColorForm(colorForm);
        // Hints go to the status bar; the second target is left null.
        panel->setHintTargets(window.statusBar(), nullptr);

        QObject::connect(&controller, &qm::core::SheetController::aboutToCommit,
                         [this] { zf->setFocus(Qt::OtherFocusReason); });
        // Both the controller's memo and the panel's regenerated declarations update the same
        // view.
        QObject::connect(&controller, &qm::core::SheetController::memoChanged,
                         [this](const QStringList &lines) { showMemo(lines); });
        QObject::connect(panel, &PropertyPanel::declarationsRegenerated,
                         [this](const QStringList &lines) { showMemo(lines); });
        // Gives the controller a current sheet before any test runs.
        controller.NewSheet();
    }

    static constexpr int ColumnWidth = 176; // the style list column at its design width

    // Returns null with a warning naming the object, so the log shows which control was missing.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *w = window.findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // row indexes LengthFields(), whose edit entry is the object name of that row's line edit.
    QLineEdit *edit(int row) const { return find<QLineEdit>(qm::core::LengthFields()[row].edit); }

    QString memo() const { return controller.memoLines().join(u'\n'); }
    QString sheet() const { return controller.SheetLines().join(u'\n'); }
    bool isWhite(QWidget *w) const { return w->palette().color(QPalette::Base) == Qt::white; }

    // A QVERIFY failure here returns only from show, so the calling test goes on unless it checks
    // QTest::currentTestFailed.
    void show()
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Selects the last tab whose caption matches; with no match the current tab stays.
    void showPage(const QString &caption)
    {
        for (int i = 0; i < tabPanel->count(); ++i)
            if (tabPanel->tabText(i) == caption)
                tabPanel->setCurrentIndex(i);
    }

    // Writes a sheet into the temporary folder (or below it), opens it and
    // selects its style `index`.
    void openSheet(const QString &text, int index = 0,
                   const QString &name = QStringLiteral("sheet.css"))
    {
        const QString path = dir.filePath(name);
        // name may contain subfolders, which are created first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        QVERIFY(controller.OpenSheetFile(path));
        controller.selectStyle(index);
    }

    // Changes the state as the parser would, without any handler.
    void setLength(int row, const QString &text, bool set = true)
    {
        // The model is changed through setState alone, bypassing the controls.
        qm::core::PanelState s = model.state();
        s.lengths[row].text = text;
        s.lengths[row].set = set;
        model.setState(s);
    }

    // Chooses an item of a font box as a choice in its drop-down list does:
    // the box shows the item, then reports the activation.
    void choose(const QString &comboName, const QString &item)
    {
        auto *box = find<QComboBox>(comboName);
        // Exact, case-sensitive match, so "Arial" does not pick "arial".
        const int index = box->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(item));
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so it is emitted by hand as a user's choice
        // would.
        emit box->activated(index);
    }

    // Members are built in this order whatever the initializer list says: dir before the settings
    // file inside it, and prompts, settings and model before the controller that uses them. They
    // are destroyed in reverse, so the window and its panel go before the controller and model.
    QTemporaryDir dir;
    QSettings qsettings;
    qm::core::SettingsStore settings;
    ScriptedPrompts prompts;
    qm::core::PanelModel model;
    qm::core::SheetController controller;
    QMainWindow window;
    QToolBar *toolBar4 = nullptr;
    QToolBar *toolBar3 = nullptr;
    QToolBar *toolBar2 = nullptr;
    QTabWidget *tabPanel = nullptr;
    QPlainTextEdit *memoView = nullptr;
    QPushButton *zf = nullptr;
    TColorForm *colorForm = nullptr;
    PropertyPanel *panel = nullptr;

private:
    // Setting the same text again would reset the cursor and emit another change, so identical
    // text is skipped.
    void showMemo(const QStringList &lines)
    {
        const QString text = lines.join(u'\n');
        if (memoView->toPlainText() != text)
            memoView->setPlainText(text);
    }
};

#pragma once
#include "core/panel/panelvocabulary.h"

#include <array>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace qm::core {
class PanelModel;
struct PanelState;
class Prompts;
class SheetController;
} // namespace qm::core
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TColorForm;
class TCreateSelector;
class UnitChooser;
class UpDown;

// The property panel on screen: the font boxes, length fields and speed
// buttons of the three tool bars, the five property pages and the unit
// chooser. The widgets mirror the PanelModel's state and never hold state of
// their own; every handler turns its widget event into a new state and hands
// it to PanelModel::applyPanelEdit, which regenerates the style's
// declarations and, where the action is complete, applies them to the sheet.
//
// The main window builds the tool bars and the page control and hands them
// to install(); the panel appends its controls and fills the pages.
class PropertyPanel : public QObject
{
    Q_OBJECT
public:
    // `parent` is the main window; the unit chooser is placed on its
    // top-level window at install().
    PropertyPanel(qm::core::PanelModel *model, qm::core::SheetController *controller,
                  qm::core::Prompts *prompts, QWidget *parent);

    // Appends the panel's controls to the tool bars and fills the five
    // property pages, given in the order of PanelPages().
    void install(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2,
                 const QList<QWidget *> &pages);
    // The same with the pages of a tab widget, found by their captions or
    // added when missing.
    void install(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2, QTabWidget *tabPanel);

    // The hidden button that takes the focus away from a field being edited.
    void setFocusTarget(QWidget *zf);
    // The colour picker shared with the rest of the program; without one the
    // panel makes its own on first use.
    void setColorForm(TColorForm *form);
    // Where hints go: a panel of its own in `statusBar` (bold blue text) and
    // the selector dialog's hint label. The hints of every control of the
    // status bar's window are caught from then on.
    void setHintTargets(QStatusBar *statusBar, TCreateSelector *selector);

    UnitChooser *unitChooser() const { return m_chooser; }
    QTimer *fontOffOptionTimer() const { return FontOffOptionTimer; }

public slots:
    // Shows the long part of a hint in the selector dialog's hint label and,
    // while that dialog is hidden, in the status bar.
    void ApplicationEventsHint(const QString &hint);
    // Sets every widget from the model's state; fires no handler.
    void refresh();

signals:
    // The generator rewrote the style's memo lines (the memo widget shows
    // them); a commit may follow. Passed on from the PanelModel.
    void declarationsRegenerated(const QStringList &lines);
    // A hint went to the status bar.
    void statusHintShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LengthWidgets
    {
        QLineEdit *edit = nullptr;
        UpDown *upDown = nullptr;
        QToolButton *unit = nullptr;
        bool clickArmed = false; // a press that may end as a click
    };

    // --- building (propertypanellayout.cpp) ------------------------------
    void buildToolBars(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2);
    void buildPages(const QList<QWidget *> &pages);
    QWidget *pageContent(QWidget *page, const QString &caption);
    QGroupBox *groupBox(const QString &caption);
    QGroupBox *pairOfGrids(const QString &caption, std::pair<int, int> left,
                           std::pair<int, int> right);
    QWidget *lengthField(int row, QWidget *parent);
    QToolButton *unitButton(const QString &name, QWidget *parent);
    QToolButton *speedButton(int group, int button, QWidget *parent);
    QComboBox *fontCombo(int combo, QWidget *parent);
    QWidget *colorPair(int pair, QWidget *parent);
    QLabel *fieldLabel(int row, QWidget *parent);
    QWidget *sidesGrid(std::initializer_list<int> rows, QWidget *parent);
    QWidget *buttonGrid(int group, int columns, QWidget *parent);

    // --- state -------------------------------------------------------------
    bool panelEnabled() const;
    // The widgets of the controls of one item of the emission table.
    QList<QWidget *> itemWidgets(const qm::core::PanelItem &item) const;
    // Enables, marks and hints the controls whose property a declaration
    // below the marker decides.
    void showOverrides(const qm::core::PanelState &s);
    void focusToZF();
    void showCombo(int combo);
    void syncText(int row);
    void startFontOffOptionTimer();

    // --- numeric fields ----------------------------------------------------
    void TEditClick(int row);
    bool TEditKeyPress(int row, QKeyEvent *event);
    void TEditKeyUp(int row);
    void TEditExit(int row);
    void TEditDblClick(int row);
    void TEDitUpDownClick(int row, bool up);
    void AllMouseUp();
    void TButton_MouseDown(QToolButton *unitButton);
    void Z_AnyRazmClick(const QString &unit);

    // --- fonts and the other controls --------------------------------------
    void comboChanged(int combo, const QString &text, bool typed);
    void fontBoxLeft(int combo);
    void fontChosen(int combo, qm::core::PanelState state);
    void Font_FamilyDblClick(int combo);
    void Font_SizeChange(qm::core::PanelState state);
    void FontOffOptionTimerTimer();
    void Font_Size_BoldClick(bool down);
    void AllSpButMouseClick(int group, int button);
    void OpenColorPicker(int pair);
    void colorCheckClick(int pair, bool ticked);
    void BackGroundTransparentClick(bool ticked);
    void OpenBackGroundClick();
    void BackGroundAttCheckClick(bool ticked);

    qm::core::PanelModel *m_model;
    qm::core::SheetController *m_controller;
    qm::core::Prompts *m_prompts;
    QWidget *m_parent;
    QPointer<QWidget> m_zf;
    QPointer<TColorForm> m_colorForm;
    QPointer<QLabel> m_statusHint;
    QPointer<TCreateSelector> m_selector;
    bool m_installed = false;
    bool m_refreshing = false;

    std::array<LengthWidgets, qm::core::LengthFieldCount> m_lengths;
    std::array<QComboBox *, qm::core::FontComboCount> m_combos{};
    QToolButton *m_fontSizeUnit = nullptr;
    QToolButton *m_bold = nullptr;
    std::array<QList<QToolButton *>, qm::core::ButtonGroupCount> m_groupButtons;
    std::array<QCheckBox *, qm::core::ColorPairCount> m_colorChecks{};
    std::array<QFrame *, qm::core::ColorPairCount> m_colorPanels{};
    QCheckBox *m_transparent = nullptr;
    QCheckBox *m_pictureCheck = nullptr;
    QPushButton *m_openPicture = nullptr;
    UnitChooser *m_chooser = nullptr;
    QTimer *FontOffOptionTimer = nullptr;
    // Everything the panel put on the tool bars and pages, greyed out as a
    // whole while a style can only be edited as text.
    QList<QWidget *> m_roots;
    // What the event filter watches, by the watched object.
    QHash<QObject *, int> m_editRow;
    QHash<QObject *, int> m_colorPanelPair;
    QHash<QObject *, int> m_comboOfLineEdit;
    QHash<QObject *, int> m_comboOfBox;
    // The user typed into a font box since it was last left.
    std::array<bool, qm::core::FontComboCount> m_fontTyped{};
    QList<QObject *> m_unitButtons;
};

#include "ui/panel/propertypanel.h"

#include "core/panel/lengths.h"
#include "core/panel/panelmodel.h"
#include "core/session/prompts.h"
#include "core/session/sheetcontroller.h"
#include "ui/dialogs/tcolorform.h"
#include "ui/dialogs/tcreateselector.h"
#include "ui/panel/unitchooser.h"
#include "ui/panel/updown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace qm::core;

namespace {

// The set flag of a field or font box is its colour: white when set, the
// button face otherwise.
void paintSet(QWidget *widget, bool set)
{
    const QColor color = set ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    if (widget->palette().color(QPalette::Base) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

void paintColor(QFrame *panel, ColorValue color)
{
    const Rgb rgb = RgbOf(color);
    const QColor c(rgb.red, rgb.green, rgb.blue);
    if (panel->palette().color(QPalette::Window) == c)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, c);
    panel->setPalette(palette);
}

void setTextKeepingCaret(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

const QString PictureDialogTitle = QStringLiteral("Выбор фонового рисунка");
const QString PictureDialogFilter = QStringLiteral(
    "Файлы  JPG, JPEG, GIF (*.jpg *.jpeg *.gif);;Файлы BMP ;-) (*.bmp);;Все файлы (*.*)");

} // namespace

PropertyPanel::PropertyPanel(PanelModel *model, SheetController *controller, Prompts *prompts,
                             QWidget *parent)
    : QObject(parent), m_model(model), m_controller(controller), m_prompts(prompts),
      m_parent(parent)
{
    m_model->setInstalledFonts(QFontDatabase::families());
    connect(m_model, &PanelModel::panelChanged, this, &PropertyPanel::refresh);
    connect(m_controller, &SheetController::panelTextOnly, this, [this](bool textOnly) {
        m_textOnly = textOnly;
        refresh();
    });

    FontOffOptionTimer = new QTimer(this);
    FontOffOptionTimer->setObjectName(QStringLiteral("FontOffOptionTimer"));
    FontOffOptionTimer->setInterval(60);
    FontOffOptionTimer->setSingleShot(true);
    connect(FontOffOptionTimer, &QTimer::timeout, this, &PropertyPanel::FontOffOptionTimerTimer);
}

void PropertyPanel::install(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2,
                            const QList<QWidget *> &pages)
{
    m_chooser = new UnitChooser(toolBar4->window());
    connect(m_chooser, &UnitChooser::unitChosen, this, &PropertyPanel::Z_AnyRazmClick);
    buildToolBars(toolBar4, toolBar3, toolBar2);
    buildPages(pages);
    m_installed = true;
    refresh();
}

void PropertyPanel::install(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2,
                            QTabWidget *tabPanel)
{
    QList<QWidget *> pages;
    for (const QString &caption : PanelPages()) {
        QWidget *page = nullptr;
        for (int i = 0; i < tabPanel->count() && !page; ++i)
            if (tabPanel->tabText(i) == caption)
                page = tabPanel->widget(i);
        if (!page) {
            page = new QWidget;
            tabPanel->addTab(page, caption);
        }
        pages.append(page);
    }
    install(toolBar4, toolBar3, toolBar2, pages);
}

void PropertyPanel::setFocusTarget(QWidget *zf)
{
    m_zf = zf;
}

void PropertyPanel::setColorForm(TColorForm *form)
{
    m_colorForm = form;
}

void PropertyPanel::setHintTargets(QStatusBar *statusBar, TCreateSelector *selector)
{
    m_selector = selector;
    if (!statusBar || (m_statusHint && m_statusHint->parentWidget() == statusBar))
        return;
    auto *label = new QLabel(statusBar);
    label->setObjectName(QStringLiteral("StatusHint"));
    label->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    label->setMinimumWidth(1); // a long hint must not widen the window
    statusBar->addWidget(label, 1);
    m_statusHint = label;
    statusBar->window()->installEventFilter(this);
}

// --- state ---------------------------------------------------------------

bool PropertyPanel::panelEnabled() const
{
    return m_model->isEnabled() && !m_textOnly;
}

void PropertyPanel::change(const std::function<void(PanelState &)> &edit)
{
    PanelState state = m_model->state();
    edit(state);
    m_model->setState(state);
}

void PropertyPanel::markModified()
{
    m_controller->setSheetModified(true);
}

void PropertyPanel::regenerate()
{
    // A block style or the base-page style is never rewritten from the panel.
    if (!panelEnabled())
        return;
    const QStringList lines = m_model->PanelToDeclarations(m_controller->memoLines());
    m_controller->setMemoLines(lines);
    emit declarationsRegenerated(lines);
}

void PropertyPanel::applyChange()
{
    if (panelEnabled())
        m_controller->ApplyPanelChange(true);
}

// Applying parses the style again from its declarations, which forgets what
// an unticked or overridden control still holds; `keep` puts that back.
void PropertyPanel::applyKeeping(const std::function<void(const PanelState &, PanelState &)> &keep)
{
    const PanelState before = m_model->state();
    applyChange();
    if (panelEnabled())
        change([&](PanelState &s) { keep(before, s); });
}

void PropertyPanel::focusToZF()
{
    if (m_zf) {
        m_zf->setFocus(Qt::OtherFocusReason);
    } else if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

void PropertyPanel::syncText(int row)
{
    const QString text = m_lengths[row].edit->text();
    if (m_model->state().lengths[row].text != text)
        change([&](PanelState &s) { s.lengths[row].text = text; });
}

void PropertyPanel::refresh()
{
    if (!m_installed)
        return;
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    const PanelState &s = m_model->state();
    const bool on = panelEnabled();

    for (int row = 0; row < LengthFieldCount; ++row) {
        const LengthFieldState &f = s.lengths[row];
        setTextKeepingCaret(m_lengths[row].edit, f.text);
        paintSet(m_lengths[row].edit, f.set);
        m_lengths[row].unit->setText(f.unit);
    }
    for (int combo = 0; combo < FontComboCount; ++combo)
        showCombo(combo);
    m_fontSizeUnit->setText(s.fontSizeUnit);
    m_bold->setChecked(s.bold);
    for (int g = 0; g < ButtonGroupCount; ++g) {
        const QList<QToolButton *> &buttons = m_groupButtons[g];
        for (int b = 0; b < buttons.size(); ++b) {
            buttons[b]->setChecked(s.isDown(g, b));
            if (IsPictureGroup(g))
                buttons[b]->setEnabled(s.pictureButtonsEnabled());
        }
    }
    for (int pair = 0; pair < ColorPairCount; ++pair) {
        m_colorChecks[pair]->setChecked(s.colors[pair].ticked);
        paintColor(m_colorPanels[pair], s.colors[pair].color);
    }
    m_transparent->setChecked(s.transparent);
    m_colorChecks[BackGroundColorPair]->setEnabled(s.backgroundColorEnabled());
    m_colorPanels[BackGroundColorPair]->setVisible(s.backgroundColorEnabled());

    m_pictureCheck->setText(s.picture.caption);
    const QString pictureHint = s.picture.path.isEmpty() ? PictureHint : s.picture.path;
    m_pictureCheck->setToolTip(pictureHint);
    m_pictureCheck->setStatusTip(pictureHint);
    m_pictureCheck->setEnabled(s.picture.enabled);
    m_pictureCheck->setChecked(s.picture.ticked);

    for (QWidget *root : std::as_const(m_roots))
        root->setEnabled(on);
    m_combos[FontFamily2]->setEnabled(on && s.family2Enabled);
    if (!on) {
        m_chooser->dismiss();
        FontOffOptionTimer->stop();
    }
}

void PropertyPanel::showCombo(int combo)
{
    const FontComboState &f = m_model->state().fonts[combo];
    QComboBox *box = m_combos[combo];
    if (f.index >= 0 && f.index < box->count() && box->currentIndex() != f.index)
        box->setCurrentIndex(f.index);
    if (box->currentText() != f.text)
        box->setEditText(f.text);
    paintSet(box, f.set);
}

// --- events ----------------------------------------------------------------

bool PropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::StatusTip && m_statusHint && watched == m_statusHint->window()) {
        ApplicationEventsHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    // Only a mouse event may be taken for one.
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick;
    const auto *mouse = isMouse ? static_cast<QMouseEvent *>(event) : nullptr;
    if (const auto it = m_editRow.constFind(watched); it != m_editRow.cend()) {
        const int row = *it;
        switch (type) {
        case QEvent::MouseButtonPress:
            m_lengths[row].clickArmed = mouse->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease:
            // The release that ends a double click is no click of its own.
            if (mouse->button() == Qt::LeftButton && m_lengths[row].clickArmed)
                TEditClick(row);
            m_lengths[row].clickArmed = false;
            break;
        case QEvent::MouseButtonDblClick:
            m_lengths[row].clickArmed = false;
            TEditDblClick(row);
            return true;
        case QEvent::KeyPress:
            return TEditKeyPress(row, static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            TEditKeyUp(row);
            break;
        case QEvent::FocusOut: {
            // A context menu or another application taking the focus is no
            // exit from the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (!m_refreshing && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason)
                TEditExit(row);
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && m_unitButtons.contains(watched)) {
        TButton_MouseDown(static_cast<QToolButton *>(watched));
        return false;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        if (const auto it = m_colorPanelPair.constFind(watched); it != m_colorPanelPair.cend()) {
            if (static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
                OpenColorPicker(*it);
            return true;
        }
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (const auto it = m_comboOfLineEdit.constFind(watched); it != m_comboOfLineEdit.cend()) {
            Font_FamilyDblClick(*it);
            return true;
        }
    }
    return false;
}

// --- numeric fields ----------------------------------------------------------

void PropertyPanel::TEditClick(int row)
{
    change([&](PanelState &s) { s.lengths[row].set = true; });
    markModified();
}

bool PropertyPanel::TEditKeyPress(int row, QKeyEvent *event)
{
    const QString typed = event->text();
    // Control keys and shortcuts (Backspace, Enter, paste) pass unchanged.
    if (typed.isEmpty() || typed.front().unicode() < 32 ||
        (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    QLineEdit *edit = m_lengths[row].edit;
    for (const QChar key : typed) {
        const LengthKey filtered = FilterLengthKey(edit->text(), key);
        if (!filtered.accepted) {
            if (filtered.text != edit->text())
                edit->setText(filtered.text); // a second minus takes the sign away
            continue;
        }
        if (filtered.caretAtStart)
            edit->setCursorPosition(0);
        edit->insert(QString(filtered.key));
    }
    syncText(row);
    return true;
}

void PropertyPanel::TEditKeyUp(int row)
{
    const QString text = m_lengths[row].edit->text();
    change([&](PanelState &s) {
        s.lengths[row].text = text;
        s.lengths[row].tag = LengthTagOf(text);
    });
    regenerate();
}

void PropertyPanel::TEditExit(int row)
{
    const LengthExit exit = CleanLengthOnExit(m_lengths[row].edit->text());
    change([&](PanelState &s) {
        LengthFieldState &f = s.lengths[row];
        f.text = exit.text;
        if (!exit.set)
            f.set = false;
        if (exit.upDown)
            f.upDown = *exit.upDown;
    });
    regenerate();
}

void PropertyPanel::TEditDblClick(int row)
{
    if (!m_lengths[row].edit->text().isEmpty())
        markModified();
    change([&](PanelState &s) {
        s.lengths[row].text.clear();
        s.lengths[row].set = false;
    });
    regenerate();
    applyChange();
}

void PropertyPanel::TEDitUpDownClick(int row, bool up)
{
    const LengthFieldState &f = m_model->state().lengths[row];
    const std::optional<int> position = StepUpDown(f.upDown, up);
    if (!position)
        return;
    const QString text = StepLength(m_lengths[row].edit->text(), f.tag, up);
    change([&](PanelState &s) {
        s.lengths[row].upDown = *position;
        s.lengths[row].text = text;
        s.lengths[row].set = true;
    });
}

void PropertyPanel::AllMouseUp()
{
    markModified();
    regenerate();
    applyChange();
}

void PropertyPanel::TButton_MouseDown(QToolButton *unitButton)
{
    m_chooser->Z_selector(unitButton);
}

void PropertyPanel::Z_AnyRazmClick(const QString &unit)
{
    if (QWidget *button = m_chooser->CurrentUnitButton()) {
        const int row = LengthRowOf(button->objectName());
        change([&](PanelState &s) { (row >= 0 ? s.lengths[row].unit : s.fontSizeUnit) = unit; });
        regenerate();
    }
    AllMouseUp();
}

// --- fonts -------------------------------------------------------------------

void PropertyPanel::startFontOffOptionTimer()
{
    if (!FontOffOptionTimer->isActive())
        FontOffOptionTimer->start();
}

// The set flags that follow a font box's selection: a box is set when an
// item other than the first is selected; the second family goes with the
// first, and the bold toggle with the weight "bold".
static void followFontChoice(PanelState &s, int combo)
{
    FontComboState &f = s.fonts[combo];
    switch (combo) {
    case FontFamily:
        f.set = f.index > 0;
        s.family2Enabled = f.set;
        // A second family the list lacks (from the parser) stays as it is.
        if (!f.set)
            s.fonts[FontFamily2].set = false;
        else if (s.fonts[FontFamily2].index > 0)
            s.fonts[FontFamily2].set = true;
        break;
    case FontFamily2:
        f.set = f.index > 0;
        break;
    case FontWeight:
        f.set = f.index > 0;
        s.bold = f.index == BoldWeightItem;
        break;
    default:
        f.set = f.index != 0; // a typed size matching no item is set too
        break;
    }
}

void PropertyPanel::comboChanged(int combo, const QString &text, bool typed)
{
    const QStringList items =
        combo <= FontFamily2 ? m_model->familyItems() : FontCombos()[combo].items;
    change([&](PanelState &s) {
        s.fonts[combo].text = text;
        s.fonts[combo].index = int(items.indexOf(text));
    });
    if (typed) {
        // Typing is taken like typing in a length field: the memo follows
        // every character, Enter or the next applied change applies it.
        // Applying at once would move the focus away and read the style
        // back in the middle of a word.
        change([&](PanelState &s) { followFontChoice(s, combo); });
        markModified();
        regenerate();
        return;
    }
    switch (combo) {
    case FontFamily:
        Font_FamilyChange();
        break;
    case FontFamily2:
        Font_Family2Change();
        break;
    case FontWeight:
        Font_WeightChange();
        break;
    default:
        Font_SizeChange();
        break;
    }
}

void PropertyPanel::Font_FamilyChange()
{
    change([](PanelState &s) { followFontChoice(s, FontFamily); });
    markModified();
    startFontOffOptionTimer();
}

void PropertyPanel::Font_Family2Change()
{
    change([](PanelState &s) { followFontChoice(s, FontFamily2); });
    markModified();
    startFontOffOptionTimer();
}

void PropertyPanel::Font_FamilyDblClick(int combo)
{
    const QString first = m_model->familyItems().first();
    change([&](PanelState &s) {
        s.fonts[combo].text = first;
        s.fonts[combo].index = 0;
    });
    combo == FontFamily ? Font_FamilyChange() : Font_Family2Change();
}

void PropertyPanel::Font_WeightChange()
{
    change([](PanelState &s) { followFontChoice(s, FontWeight); });
    startFontOffOptionTimer();
    markModified();
}

void PropertyPanel::Font_SizeChange()
{
    bool off = false;
    change([&](PanelState &s) {
        followFontChoice(s, FontSize);
        off = !s.fonts[FontSize].set;
        if (off) {
            s.fonts[FontSize].text = FontSizeOffTypedText;
            s.fonts[FontSize].index = -1;
        }
    });
    if (off)
        startFontOffOptionTimer();
    markModified();
    regenerate();
    applyChange();
}

void PropertyPanel::FontOffOptionTimerTimer()
{
    FontOffOptionTimer->stop();
    if (!panelEnabled())
        return;
    focusToZF();
    regenerate();
    applyChange();
    // Applying parses the style again, which shows the size box's first
    // item; a size that is off reads "Размер" in the end.
    change([](PanelState &s) {
        if (!s.fonts[FontSize].set) {
            s.fonts[FontSize].text = FontSizeOffText;
            s.fonts[FontSize].index = -1;
        }
    });
}

void PropertyPanel::Font_Size_BoldClick(bool down)
{
    const QStringList &weights = FontCombos()[FontWeight].items;
    change([&](PanelState &s) {
        s.bold = down;
        const int item = down ? BoldWeightItem : 0;
        s.fonts[FontWeight] = {down, weights[item], item};
    });
    markModified();
    regenerate();
    applyChange();
}

// --- speed buttons, colours, picture -------------------------------------------

void PropertyPanel::AllSpButMouseClick(int group, int button)
{
    change([&](PanelState &s) { s.pressButton(group, button); });
    markModified();
    regenerate();
    applyChange();
}

void PropertyPanel::OpenColorPicker(int pair)
{
    if (!m_colorForm)
        m_colorForm = new TColorForm(m_parent);
    QFrame *panel = m_colorPanels[pair];
    const quint32 picked = m_colorForm->pickNear(m_model->state().colors[pair].color,
                                                 panel->mapToGlobal(panel->rect().center()));
    if (picked == TColorForm::NoColorPicked)
        return;
    change([&](PanelState &s) { s.colors[pair] = {true, picked}; });
    markModified();
    regenerate();
    applyChange();
}

void PropertyPanel::colorCheckClick(int pair, bool ticked)
{
    change([&](PanelState &s) { s.colors[pair].ticked = ticked; });
    markModified();
    regenerate();
    // An unticked pair keeps its colour for the next tick.
    applyKeeping([&](const PanelState &before, PanelState &s) {
        if (!ticked)
            s.colors[pair].color = before.colors[pair].color;
    });
}

void PropertyPanel::BackGroundTransparentClick(bool ticked)
{
    // The colour pair's enabled state and visibility follow from the state;
    // while the background is transparent the pair keeps its tick and colour.
    change([&](PanelState &s) { s.transparent = ticked; });
    markModified();
    regenerate();
    applyKeeping([&](const PanelState &before, PanelState &s) {
        if (ticked)
            s.colors[BackGroundColorPair] = before.colors[BackGroundColorPair];
    });
}

void PropertyPanel::OpenBackGroundClick()
{
    const QString sheet = m_controller->CurrentFileName();
    const QString folder = sheet.isEmpty() ? QString() : QFileInfo(sheet).absolutePath();
    const QString chosen = m_prompts->openFileName(PictureDialogTitle, folder, PictureDialogFilter);
    if (!chosen.isEmpty()) {
        QString path = QDir::fromNativeSeparators(chosen);
        // A picture in the sheet's folder or below it gets a path relative to
        // the sheet. An unsaved sheet has no folder: the path stays whole.
        const QString base =
            folder.isEmpty() ? QString() : QDir::fromNativeSeparators(folder) + u'/';
        if (!base.isEmpty() && path.startsWith(base, Qt::CaseSensitive))
            path.remove(0, base.size());
        path.replace(u'\\', u'/');
        const QString caption = path.mid(path.lastIndexOf(u':') + 1);
        change([&](PanelState &s) {
            s.picture.path = path;
            s.picture.caption = caption;
            s.picture.enabled = true;
            s.picture.ticked = true;
        });
        regenerate();
        applyChange();
    }
    focusToZF();
}

void PropertyPanel::BackGroundAttCheckClick(bool ticked)
{
    change([&](PanelState &s) { s.picture.ticked = ticked; });
    regenerate();
}

void PropertyPanel::BackGroundAttCheckMouseUp()
{
    // An unticked picture stays in its box and its buttons keep their
    // states, greyed out, so that ticking it again restores all four
    // declarations.
    applyKeeping([](const PanelState &before, PanelState &s) {
        if (before.picture.ticked)
            return;
        s.picture = before.picture;
        for (int group = 0; group < ButtonGroupCount; ++group)
            if (IsPictureGroup(group))
                s.down[group] = before.down[group];
    });
}

// --- hints -------------------------------------------------------------------

void PropertyPanel::ApplicationEventsHint(const QString &hint)
{
    const QString text = HintLong(hint);
    if (m_selector)
        m_selector->showHint(text);
    if (m_selector && m_selector->isVisible())
        return;
    if (m_statusHint)
        m_statusHint->setText(text);
    emit statusHintShown(text);
}

#include "ui/panel/propertypanel.h"

#include "core/panel/lengths.h"
#include "core/panel/panelmodel.h"
#include "core/session/prompts.h"
#include "core/session/sheetcontroller.h"
#include "core/sheet/sheettext.h"
#include "ui/dialogs/hint.h"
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
#include <QGraphicsColorizeEffect>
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

void setHintIfChanged(QWidget *widget, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    if (widget->toolTip() != (bar < 0 ? hint : hint.left(bar)) ||
        widget->statusTip() != (bar < 0 ? hint : hint.mid(bar + 1)))
        setHint(widget, hint);
}

QString overrideHint(const ControlOverride &o)
{
    switch (o.kind) {
    case OverrideKind::Same:
        return QStringLiteral("Действует объявление «%1» ниже маркера; изменение правит его")
            .arg(o.winner);
    case OverrideKind::BoxSide:
        return QStringLiteral("Действует сокращённая запись «%1» ниже маркера; изменение правит "
                              "в ней эту сторону")
            .arg(o.winner);
    case OverrideKind::Other:
        break;
    }
    return QStringLiteral("Свойство задаёт «%1» ниже маркера; измените его в редакторе")
        .arg(o.winner);
}

// The mark of a control whose value comes from below the marker: an orange
// tint over the whole control, whatever kind of widget it is.
void markOverridden(QWidget *widget, bool marked)
{
    auto *effect = qobject_cast<QGraphicsColorizeEffect *>(widget->graphicsEffect());
    if (marked && !effect) {
        effect = new QGraphicsColorizeEffect(widget);
        effect->setColor(QColor(255, 120, 0));
        effect->setStrength(0.45);
        widget->setGraphicsEffect(effect);
    } else if (!marked && effect) {
        widget->setGraphicsEffect(nullptr);
    }
}

const QString PictureDialogTitle = QStringLiteral("Выбор фонового рисунка");
// Every kind of picture a browser shows first (PNG and SVG among them), then
// the dialog's older filters as they were.
const QString PictureDialogFilter = QStringLiteral(
    "Все рисунки (*.gif *.jpg *.jpeg *.png *.svg *.webp *.bmp);;"
    "Файлы  JPG, JPEG, GIF (*.jpg *.jpeg *.gif);;Файлы BMP ;-) (*.bmp);;Все файлы (*.*)");

} // namespace

PropertyPanel::PropertyPanel(PanelModel *model, SheetController *controller, Prompts *prompts,
                             QWidget *parent)
    : QObject(parent), m_model(model), m_controller(controller), m_prompts(prompts),
      m_parent(parent)
{
    m_model->setInstalledFonts(QFontDatabase::families());
    connect(m_model, &PanelModel::panelChanged, this, &PropertyPanel::refresh);
    connect(m_model, &PanelModel::declarationsRegenerated, this,
            &PropertyPanel::declarationsRegenerated);
    connect(m_controller, &SheetController::panelTextOnly, this, &PropertyPanel::refresh);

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
    // A block style or the base-page style is never rewritten from the panel.
    return m_model->writesBack();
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
    PanelState s = m_model->state();
    s.lengths[row].text = m_lengths[row].edit->text();
    m_model->applyPanelEdit(s, PanelEdit::Show);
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
        for (int b = 0; b < buttons.size(); ++b)
            buttons[b]->setChecked(s.isDown(g, b));
    }
    for (int pair = 0; pair < ColorPairCount; ++pair) {
        m_colorChecks[pair]->setChecked(s.colors[pair].ticked);
        paintColor(m_colorPanels[pair], s.colors[pair].color);
    }
    m_transparent->setChecked(s.transparent);
    m_colorPanels[BackGroundColorPair]->setVisible(s.backgroundColorEnabled());

    m_pictureCheck->setText(s.picture.caption);
    m_pictureCheck->setChecked(s.picture.ticked);

    for (QWidget *root : std::as_const(m_roots))
        root->setEnabled(on);
    showOverrides(s);
    if (!on) {
        m_chooser->dismiss();
        FontOffOptionTimer->stop();
    }
}

QList<QWidget *> PropertyPanel::itemWidgets(const PanelItem &item) const
{
    using K = PanelItem::Kind;
    QList<QWidget *> out;
    auto field = [&](int row) {
        out << m_lengths[row].edit << m_lengths[row].upDown << m_lengths[row].unit;
    };
    switch (item.kind) {
    case K::FontFamilyDecl:
        out << m_combos[FontFamily] << m_combos[FontFamily2];
        break;
    case K::FontWeightDecl:
        out << m_combos[FontWeight] << m_bold;
        break;
    case K::FontSizeDecl:
        out << m_combos[FontSize] << m_fontSizeUnit;
        break;
    case K::Length:
        field(item.index);
        break;
    case K::Clip:
        for (int row : {ClipTop, ClipRight, ClipBottom, ClipLeft})
            field(row);
        break;
    case K::Group:
        for (QToolButton *b : m_groupButtons[item.index])
            out << b;
        break;
    case K::Color:
        out << m_colorChecks[item.index] << m_colorPanels[item.index];
        break;
    case K::BackgroundColor:
        out << m_colorChecks[BackGroundColorPair] << m_colorPanels[BackGroundColorPair]
            << m_transparent;
        break;
    case K::Picture:
        out << m_pictureCheck << m_openPicture;
        break;
    }
    return out;
}

void PropertyPanel::showOverrides(const PanelState &s)
{
    for (const PanelItem &item : PatternOrder()) {
        const ControlOverride *o = s.overrideOf(item);
        const bool disabled = o && o->kind == OverrideKind::Other;
        for (QWidget *w : itemWidgets(item)) {
            // What enables a control besides an override.
            bool enabled = true;
            QString hint;
            if (w == m_pictureCheck) {
                enabled = s.picture.enabled;
                hint = s.picture.path.isEmpty() ? PictureHint : s.picture.path;
            } else {
                hint = FindPanelControl(w->objectName())->hint;
                if (w == m_combos[FontFamily2])
                    enabled = s.family2Enabled;
                else if (w == m_colorChecks[BackGroundColorPair])
                    enabled = s.backgroundColorEnabled();
                else if (item.kind == PanelItem::Group && IsPictureGroup(item.index))
                    enabled = s.pictureButtonsEnabled();
            }
            w->setEnabled(panelEnabled() && enabled && !disabled);
            markOverridden(w, o);
            setHintIfChanged(w, o ? overrideHint(*o) : hint);
        }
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
    if (type == QEvent::FocusOut) {
        if (const auto it = m_comboOfBox.constFind(watched); it != m_comboOfBox.cend()) {
            // The box's own list opening, a context menu or another
            // application taking the focus is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (!m_refreshing && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason)
                fontBoxLeft(*it);
            return false;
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
    PanelState s = m_model->state();
    s.lengths[row].set = true;
    m_model->applyPanelEdit(s, PanelEdit::Show, SheetMark::Modified);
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
    PanelState s = m_model->state();
    s.lengths[row].text = m_lengths[row].edit->text();
    s.lengths[row].tag = LengthTagOf(s.lengths[row].text);
    m_model->applyPanelEdit(s, PanelEdit::Regenerate);
}

void PropertyPanel::TEditExit(int row)
{
    const LengthExit exit = CleanLengthOnExit(m_lengths[row].edit->text());
    PanelState s = m_model->state();
    LengthFieldState &f = s.lengths[row];
    f.text = exit.text;
    if (!exit.set)
        f.set = false;
    if (exit.upDown)
        f.upDown = *exit.upDown;
    m_model->applyPanelEdit(s, PanelEdit::Regenerate);
}

void PropertyPanel::TEditDblClick(int row)
{
    // Only a field that held text counts as a change by itself.
    const SheetMark mark =
        m_lengths[row].edit->text().isEmpty() ? SheetMark::Unchanged : SheetMark::Modified;
    PanelState s = m_model->state();
    s.lengths[row].text.clear();
    s.lengths[row].set = false;
    m_model->applyPanelEdit(s, PanelEdit::Apply, mark);
}

void PropertyPanel::TEDitUpDownClick(int row, bool up)
{
    PanelState s = m_model->state();
    LengthFieldState &f = s.lengths[row];
    const std::optional<int> position = StepUpDown(f.upDown, up);
    if (!position)
        return;
    f.text = StepLength(m_lengths[row].edit->text(), f.tag, up);
    f.upDown = *position;
    f.set = true;
    // The release of the arrow (AllMouseUp) applies the steps.
    m_model->applyPanelEdit(s, PanelEdit::Show);
}

void PropertyPanel::AllMouseUp()
{
    m_model->applyPanelEdit(m_model->state(), PanelEdit::Apply, SheetMark::Modified);
}

void PropertyPanel::TButton_MouseDown(QToolButton *unitButton)
{
    // Only what the field's property takes is offered: no bare number for a
    // margin, no percentage for a border width.
    const int row = LengthRowOf(unitButton->objectName());
    m_chooser->Z_selector(unitButton, [row](const QString &unit) {
        return OffersUnit(row < 0 ? FontSizeRow : row, unit);
    });
}

void PropertyPanel::Z_AnyRazmClick(const QString &unit)
{
    PanelState s = m_model->state();
    if (QWidget *button = m_chooser->CurrentUnitButton()) {
        const int row = LengthRowOf(button->objectName());
        (row >= 0 ? s.lengths[row].unit : s.fontSizeUnit) = unit;
    }
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified);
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
    // Any name is a family, an item of the list or not; the first item and
    // an empty text are none.
    auto isFamily = [](const FontComboState &c) {
        return c.index > 0 || (c.index < 0 && !c.text.trimmed().isEmpty());
    };
    switch (combo) {
    case FontFamily:
        f.set = isFamily(f);
        s.family2Enabled = f.set;
        if (!f.set)
            s.fonts[FontFamily2].set = false;
        else if (isFamily(s.fonts[FontFamily2]))
            s.fonts[FontFamily2].set = true;
        break;
    case FontFamily2:
        f.set = isFamily(f);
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

// Whether a text typed into a font box is a value the box can take as it
// stands: any family name, an item of the weights, a size keyword or a size
// with or without its unit. Anything else waits for more typing.
static bool takesTypedText(int combo, const FontComboState &f)
{
    switch (combo) {
    case FontFamily:
    case FontFamily2:
        return !f.text.trimmed().isEmpty();
    case FontWeight:
        return f.index >= 0;
    default:
        if (f.index == 0 || FontSizeKeywords().contains(upperLatin(f.text)))
            return true;
        if (const std::optional<LengthParts> size = parseLength(f.text)) {
            if (!size->unit.isEmpty())
                return IsLengthValue(FontSizeRow, *size);
            return LengthNumericValue(f.text) >= 0; // the unit button adds the unit
        }
        return false;
    }
}

void PropertyPanel::comboChanged(int combo, const QString &text, bool typed)
{
    const QStringList items =
        combo <= FontFamily2 ? m_model->familyItems() : FontCombos()[combo].items;
    PanelState s = m_model->state();
    s.fonts[combo].text = text;
    s.fonts[combo].index = int(items.indexOf(text));
    if (typed) {
        // Typing is taken like typing in a length field: the memo follows
        // every character that leaves a value the box can take, and never
        // loses the declaration in the middle of a word; Enter, leaving the
        // box or the next applied change applies it. Applying at once would
        // move the focus away and read the style back while the user types.
        m_fontTyped[combo] = true;
        if (!takesTypedText(combo, s.fonts[combo]))
            return;
        followFontChoice(s, combo);
        m_model->applyPanelEdit(s, PanelEdit::Regenerate, SheetMark::Modified);
        return;
    }
    switch (combo) {
    case FontFamily:
    case FontFamily2:
    case FontWeight:
        fontChosen(combo, s);
        break;
    default:
        Font_SizeChange(s);
        break;
    }
}

// Font_FamilyChange, Font_Family2Change and Font_WeightChange: the choice is
// shown at once and applied by FontOffOptionTimer, once the drop-down list
// has closed.
void PropertyPanel::fontChosen(int combo, PanelState s)
{
    followFontChoice(s, combo);
    startFontOffOptionTimer();
    m_model->applyPanelEdit(s, PanelEdit::Show, SheetMark::Modified);
}

// What was typed into a font box is applied when the user leaves it (Enter
// moves the focus too); a text it could not take gives way to the value it
// holds, and an emptied family box switches the family off.
void PropertyPanel::fontBoxLeft(int combo)
{
    if (!m_fontTyped[combo] || !panelEnabled())
        return;
    m_fontTyped[combo] = false;
    PanelState s = m_model->state();
    FontComboState &f = s.fonts[combo];
    const QString typed = m_combos[combo]->currentText();
    // What was typed and taken marked the sheet already.
    SheetMark mark = SheetMark::Unchanged;
    if (typed != f.text && combo <= FontFamily2 && typed.trimmed().isEmpty()) {
        f = {false, m_model->familyItems().first(), 0};
        followFontChoice(s, combo);
        mark = SheetMark::Modified;
    } else if (typed != f.text) {
        refresh();
    }
    // The focus stays where the user put it.
    m_model->applyPanelEdit(s, PanelEdit::ApplyHere, mark);
}

void PropertyPanel::Font_FamilyDblClick(int combo)
{
    PanelState s = m_model->state();
    s.fonts[combo].text = m_model->familyItems().first();
    s.fonts[combo].index = 0;
    fontChosen(combo, s);
}

void PropertyPanel::Font_SizeChange(PanelState s)
{
    followFontChoice(s, FontSize);
    if (!s.fonts[FontSize].set) {
        s.fonts[FontSize].text = FontSizeOffTypedText;
        s.fonts[FontSize].index = -1;
        startFontOffOptionTimer();
    }
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified);
}

void PropertyPanel::FontOffOptionTimerTimer()
{
    FontOffOptionTimer->stop();
    if (!panelEnabled())
        return;
    focusToZF();
    // Applying parses the style again, which shows the size box's first
    // item; a size that is off reads "Размер" in the end.
    m_model->applyPanelEdit(m_model->state(), PanelEdit::Apply, SheetMark::Unchanged,
                            [](const PanelState &, PanelState &s) {
                                if (!s.fonts[FontSize].set) {
                                    s.fonts[FontSize].text = FontSizeOffText;
                                    s.fonts[FontSize].index = -1;
                                }
                            });
}

void PropertyPanel::Font_Size_BoldClick(bool down)
{
    const QStringList &weights = FontCombos()[FontWeight].items;
    const int item = down ? BoldWeightItem : 0;
    PanelState s = m_model->state();
    s.bold = down;
    s.fonts[FontWeight] = {down, weights[item], item};
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified);
}

// --- speed buttons, colours, picture -------------------------------------------

void PropertyPanel::AllSpButMouseClick(int group, int button)
{
    PanelState s = m_model->state();
    s.pressButton(group, button);
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified);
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
    PanelState s = m_model->state();
    s.colors[pair] = {true, picked};
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified);
}

void PropertyPanel::colorCheckClick(int pair, bool ticked)
{
    PanelState s = m_model->state();
    s.colors[pair].ticked = ticked;
    // An unticked pair keeps its colour for the next tick.
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Modified,
                            [&](const PanelState &before, PanelState &after) {
                                if (!ticked)
                                    after.colors[pair].color = before.colors[pair].color;
                            });
}

void PropertyPanel::BackGroundTransparentClick(bool ticked)
{
    // The colour pair's enabled state and visibility follow from the state;
    // while the background is transparent the pair keeps its tick and colour.
    PanelState s = m_model->state();
    s.transparent = ticked;
    m_model->applyPanelEdit(
        s, PanelEdit::Apply, SheetMark::Modified, [&](const PanelState &before, PanelState &after) {
            if (ticked)
                after.colors[BackGroundColorPair] = before.colors[BackGroundColorPair];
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
        PanelState s = m_model->state();
        s.picture.path = path;
        s.picture.quote = QChar();
        s.picture.caption = path.mid(path.lastIndexOf(u':') + 1);
        s.picture.enabled = true;
        s.picture.ticked = true;
        m_model->applyPanelEdit(s, PanelEdit::Apply);
    }
    focusToZF();
}

// The click and the mouse-up (BackGroundAttCheckMouseUp) in one: the picture
// declarations go or come back without marking the sheet modified. An
// unticked picture stays in its box and its buttons keep their states, greyed
// out, so that ticking it again restores all four declarations.
void PropertyPanel::BackGroundAttCheckClick(bool ticked)
{
    PanelState s = m_model->state();
    s.picture.ticked = ticked;
    m_model->applyPanelEdit(s, PanelEdit::Apply, SheetMark::Unchanged,
                            [](const PanelState &before, PanelState &after) {
                                if (before.picture.ticked)
                                    return;
                                after.picture = before.picture;
                                for (int group = 0; group < ButtonGroupCount; ++group)
                                    if (IsPictureGroup(group))
                                        after.down[group] = before.down[group];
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

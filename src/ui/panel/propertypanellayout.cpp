// Building the panel's widgets from the vocabulary tables: which control
// stands where, with its objectName, caption and hint.
#include "core/panel/panelmodel.h"
#include "ui/dialogs/hint.h"
#include "ui/flowlayout.h"
#include "ui/panel/panelicons.h"
#include "ui/panel/propertypanel.h"
#include "ui/panel/unitchooser.h"
#include "ui/panel/updown.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

using namespace qm::core;

namespace {

constexpr int ButtonSize = 22;
constexpr int EditWidth = 42;
constexpr int UnitWidth = 26;
constexpr int LabelWidth = 44;
// Room around the controls inside a group box and a page.
constexpr int BoxMargin = 4;

template <typename W> W *named(W *widget, const QString &name, const QString &hint)
{
    widget->setObjectName(name);
    if (!hint.isEmpty())
        setHint(widget, hint);
    return widget;
}

QString boxCaption(const QString &page, int n)
{
    int seen = 0;
    for (const GroupBoxInfo &box : PanelGroupBoxes())
        if (box.page == page && seen++ == n)
            return box.caption;
    return {};
}

// The note of the page "Фон": a line ending in a blank runs on into the
// next one, any other line ends a paragraph.
QString noteText()
{
    QString text;
    for (const QString &line : BackgroundNoteLines()) {
        if (!text.isEmpty() && !text.endsWith(u' '))
            text.append(u'\n');
        text.append(line);
    }
    return text;
}

// The check boxes of a box's colour pairs take the width of the widest, so
// that the swatches stand in one column, and go under their check boxes all
// together when the column is too narrow for them.
void alignSwatches(QGroupBox *box)
{
    const QList<QCheckBox *> checks = box->findChildren<QCheckBox *>();
    int widest = 0;
    for (const QCheckBox *check : checks)
        if (check->objectName() != TransparentCheck)
            widest = qMax(widest, check->sizeHint().width());
    for (QCheckBox *check : checks)
        if (check->objectName() != TransparentCheck)
            check->setMinimumWidth(widest);
}

QGridLayout *tightGrid(QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    return grid;
}

} // namespace

// --- single controls -----------------------------------------------------------

QToolButton *PropertyPanel::unitButton(const QString &name, QWidget *parent)
{
    auto *b = named(new QToolButton(parent), name, FindPanelControl(name)->hint);
    b->setText(DefaultUnit);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(UnitWidth);
    b->installEventFilter(this);
    m_unitButtons.append(b);
    return b;
}

QWidget *PropertyPanel::lengthField(int row, QWidget *parent)
{
    const LengthFieldInfo &info = LengthFields()[row];
    auto *field = new QWidget(parent);
    // A tool bar hands spare room to any widget that may grow.
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    LengthWidgets &w = m_lengths[row];
    w.edit = named(new QLineEdit(field), info.edit, info.hint);
    w.edit->setFixedWidth(EditWidth);
    w.edit->installEventFilter(this);
    m_editRow.insert(w.edit, row);
    connect(w.edit, &QLineEdit::textEdited, this, [this, row] { syncText(row); });

    w.upDown = named(new UpDown(field), info.upDown, info.upDownHint);
    w.upDown->setFixedHeight(w.edit->sizeHint().height());
    connect(w.upDown, &UpDown::arrowClicked, this,
            [this, row](bool up) { TEDitUpDownClick(row, up); });
    connect(w.upDown, &UpDown::released, this, &PropertyPanel::AllMouseUp);

    w.unit = unitButton(info.unitButton, field);
    layout->addWidget(w.edit);
    layout->addWidget(w.upDown);
    layout->addWidget(w.unit);
    return field;
}

QLabel *PropertyPanel::fieldLabel(int row, QWidget *parent)
{
    const LengthFieldInfo &info = LengthFields()[row];
    auto *label = new QLabel(info.label, parent);
    if (!info.labelHint.isEmpty())
        setHint(label, info.labelHint);
    label->setMinimumWidth(LabelWidth);
    label->setBuddy(m_lengths[row].edit);
    return label;
}

QToolButton *PropertyPanel::speedButton(int group, int button, QWidget *parent)
{
    const ButtonInfo &info = ButtonGroups()[group].buttons[button];
    auto *b = named(new QToolButton(parent), info.objectName, info.hint);
    const QIcon icon = PanelIcon(info.objectName);
    if (icon.isNull())
        b->setText(info.word);
    b->setIcon(icon);
    b->setIconSize(QSize(PanelIconSize, PanelIconSize));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(ButtonSize, ButtonSize);
    connect(b, &QToolButton::clicked, this,
            [this, group, button] { AllSpButMouseClick(group, button); });
    m_groupButtons[group].append(b);
    return b;
}

QComboBox *PropertyPanel::fontCombo(int combo, QWidget *parent)
{
    const FontComboInfo &info = FontCombos()[combo];
    auto *box = named(new QComboBox(parent), info.objectName, info.hint);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(20);
    box->addItems(combo <= FontFamily2 ? m_model->familyItems() : info.items);
    // The list is as wide as its longest font name; the box stays narrow.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    static constexpr int Lengths[FontComboCount] = {15, 13, 16, 7};
    box->setMinimumContentsLength(Lengths[combo]);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);

    connect(box, &QComboBox::activated, this,
            [this, box, combo](int index) { comboChanged(combo, box->itemText(index), false); });
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this, combo](const QString &text) { comboChanged(combo, text, true); });
    if (combo <= FontFamily2) {
        box->lineEdit()->installEventFilter(this);
        m_comboOfLineEdit.insert(box->lineEdit(), combo);
    }
    // The box, not its line edit, holds the focus: leaving it takes what was typed.
    box->installEventFilter(this);
    m_comboOfBox.insert(box, combo);
    m_combos[combo] = box;
    return box;
}

QWidget *PropertyPanel::colorPair(int pair, QWidget *parent)
{
    const ColorPairInfo &info = ColorPairs()[pair];
    // In a narrow column the swatch goes under its check box rather than
    // past the column's edge.
    auto *row = new QWidget(parent);
    auto *layout = new FlowLayout(row, BoxMargin);
    auto *check = named(new QCheckBox(info.caption, row), info.check, info.hint);
    connect(check, &QCheckBox::clicked, this, [this, pair](bool on) { colorCheckClick(pair, on); });
    auto *panel = named(new QFrame(row), info.panel, info.hint);
    panel->setFrameShape(QFrame::Box);
    panel->setFixedSize(28, 16);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->installEventFilter(this);
    m_colorPanelPair.insert(panel, pair);
    layout->addWidget(check);
    layout->addWidget(panel);
    m_colorChecks[pair] = check;
    m_colorPanels[pair] = panel;
    return row;
}

// Length fields one under another, each with its label.
QWidget *PropertyPanel::sidesGrid(std::initializer_list<int> rows, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    QGridLayout *grid = tightGrid(holder);
    grid->setHorizontalSpacing(2);
    int line = 0;
    for (int row : rows) {
        QWidget *field = lengthField(row, holder);
        grid->addWidget(fieldLabel(row, holder), line, 0);
        grid->addWidget(field, line, 1, Qt::AlignLeft);
        ++line;
    }
    grid->setColumnStretch(2, 1);
    return holder;
}

// A group's buttons in rows of `columns`, in the group's order.
QWidget *PropertyPanel::buttonGrid(int group, int columns, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    QGridLayout *grid = tightGrid(holder);
    const int count = int(ButtonGroups()[group].buttons.size());
    for (int b = 0; b < count; ++b)
        grid->addWidget(speedButton(group, b, holder), b / columns, b % columns);
    return holder;
}

// A group box holding two button groups side by side: each pair is the
// group and its number of columns.
QGroupBox *PropertyPanel::pairOfGrids(const QString &caption, std::pair<int, int> left,
                                      std::pair<int, int> right)
{
    QGroupBox *box = groupBox(caption);
    auto *row = new QHBoxLayout;
    row->setSpacing(BoxMargin);
    box->layout()->addItem(row);
    row->addWidget(buttonGrid(left.first, left.second, box), 0, Qt::AlignTop);
    row->addWidget(buttonGrid(right.first, right.second, box), 0, Qt::AlignTop);
    row->addStretch(1);
    return box;
}

// A framed group with its caption on a word-wrapped first line: in the
// narrow column a caption on the frame line would be cut off or would widen
// the page. The caption is also the box's accessible name.
QGroupBox *PropertyPanel::groupBox(const QString &caption)
{
    auto *box = new QGroupBox;
    box->setAccessibleName(caption);
    for (const GroupBoxInfo &info : PanelGroupBoxes())
        if (info.caption == caption && !info.hint.isEmpty())
            setHint(box, info.hint);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(BoxMargin, BoxMargin, BoxMargin, BoxMargin);
    layout->setSpacing(BoxMargin);
    auto *title = new QLabel(caption, box);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    return box;
}

// --- tool bars -------------------------------------------------------------------

void PropertyPanel::buildToolBars(QToolBar *toolBar4, QToolBar *toolBar3, QToolBar *toolBar2)
{
    // One divider between the window's own buttons and the panel's controls,
    // whether or not the window put one there already.
    auto divide = [](QToolBar *bar) {
        if (bar->actions().isEmpty() || !bar->actions().constLast()->isSeparator())
            bar->addSeparator();
    };
    auto add = [this](QToolBar *bar, QWidget *widget) {
        bar->addWidget(widget);
        m_roots.append(widget);
    };

    divide(toolBar4);
    for (int combo = 0; combo < FontComboCount; ++combo)
        add(toolBar4, fontCombo(combo, toolBar4));
    m_fontSizeUnit = unitButton(FontSizeUnitButton, toolBar4);
    add(toolBar4, m_fontSizeUnit);

    divide(toolBar3);
    for (int row = 0; row < LengthFieldCount; ++row) {
        if (LengthFields()[row].place != toolBar3->objectName())
            continue;
        auto *picture = new QLabel(toolBar3);
        picture->setPixmap(FieldPicture(LengthFields()[row].edit));
        picture->setContentsMargins(6, 0, 2, 0);
        picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        add(toolBar3, picture);
        add(toolBar3, lengthField(row, toolBar3));
    }

    divide(toolBar2);
    m_bold = named(new QToolButton(toolBar2), BoldButton, FindPanelControl(BoldButton)->hint);
    m_bold->setIcon(PanelIcon(BoldButton));
    m_bold->setIconSize(QSize(PanelIconSize, PanelIconSize));
    m_bold->setFixedSize(ButtonSize, ButtonSize);
    m_bold->setCheckable(true);
    m_bold->setAutoRaise(true);
    m_bold->setFocusPolicy(Qt::NoFocus);
    connect(m_bold, &QToolButton::clicked, this, &PropertyPanel::Font_Size_BoldClick);
    add(toolBar2, m_bold);
    for (int group : {FontStyleGroup, TextDecorationGroup, FontVariantGroup, TextAlignGroup,
                      VerticalAlignGroup}) {
        toolBar2->addSeparator();
        for (int b = 0; b < ButtonGroups()[group].buttons.size(); ++b)
            add(toolBar2, speedButton(group, b, toolBar2));
    }
}

// --- pages -------------------------------------------------------------------------

QWidget *PropertyPanel::pageContent(QWidget *page, const QString &caption)
{
    // The pages stand in a narrow column: a page wider or taller than the
    // column scrolls rather than clipping its controls.
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(caption + QStringLiteral(" content"));
    scroll->setWidget(content);
    QLayout *pageLayout = page->layout();
    if (!pageLayout) {
        pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
    }
    pageLayout->addWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    // The group boxes have frames of their own: no room is spent beside them.
    contentLayout->setContentsMargins(0, 2, 0, 2);
    contentLayout->setSpacing(4);
    m_roots.append(content);
    return content;
}

void PropertyPanel::buildPages(const QList<QWidget *> &pages)
{
    const QStringList captions = PanelPages();
    auto pageFor = [&](const QString &caption) {
        return pageContent(pages.value(captions.indexOf(caption)), caption);
    };
    using namespace PanelPlace;
    auto finish = [](QWidget *page) { static_cast<QVBoxLayout *>(page->layout())->addStretch(1); };
    auto boxLayout = [](QGroupBox *box) { return static_cast<QVBoxLayout *>(box->layout()); };

    // "Цвет": colours, border, scroll-bar colours.
    {
        QWidget *page = pageFor(PageColor);
        QGroupBox *colors = groupBox(boxCaption(PageColor, 0));
        QVBoxLayout *l = boxLayout(colors);
        for (int pair = 0; pair < ColorPairCount; ++pair)
            if (ColorPairs()[pair].box == colors->accessibleName())
                l->addWidget(colorPair(pair, colors));
        alignSwatches(colors);
        const ControlInfo *transparent = FindPanelControl(TransparentCheck);
        m_transparent =
            named(new QCheckBox(transparent->caption, colors), TransparentCheck, transparent->hint);
        connect(m_transparent, &QCheckBox::clicked, this,
                &PropertyPanel::BackGroundTransparentClick);
        l->addWidget(m_transparent);
        page->layout()->addWidget(colors);

        QGroupBox *border = groupBox(boxCaption(PageColor, 1));
        l = boxLayout(border);
        l->addWidget(buttonGrid(BorderStyleGroup, 3, border), 0, Qt::AlignLeft);
        l->addWidget(sidesGrid({BorderWidth}, border));
        page->layout()->addWidget(border);

        QGroupBox *scroll = groupBox(boxCaption(PageColor, 2));
        l = boxLayout(scroll);
        for (int pair = 0; pair < ColorPairCount; ++pair)
            if (ColorPairs()[pair].box == scroll->accessibleName())
                l->addWidget(colorPair(pair, scroll));
        alignSwatches(scroll);
        page->layout()->addWidget(scroll);
        finish(page);
    }

    // "Отступы": margins, then padding.
    {
        QWidget *page = pageFor(PageMargins);
        const std::initializer_list<int> sides[2] = {
            {MarginTop, MarginLeft, MarginRight, MarginBottom},
            {PaddingTop, PaddingLeft, PaddingRight, PaddingBottom}};
        for (int i = 0; i < 2; ++i) {
            QGroupBox *box = groupBox(boxCaption(PageMargins, i));
            boxLayout(box)->addWidget(sidesGrid(sides[i], box));
            page->layout()->addWidget(box);
        }
        finish(page);
    }

    // "Фон": the picture's position grid, attachment column and repeat
    // block, the picture itself, and the note.
    {
        QWidget *page = pageFor(PageBackground);
        QGroupBox *box = groupBox(boxCaption(PageBackground, 0));
        QVBoxLayout *l = boxLayout(box);
        auto *buttons = new QWidget(box);
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(BoxMargin);

        auto *positions = new QWidget(buttons);
        QGridLayout *grid = tightGrid(positions);
        const QList<ButtonInfo> &places = ButtonGroups()[BgPositionGroup].buttons;
        const QStringList across = {QStringLiteral("left"), QStringLiteral("center"),
                                    QStringLiteral("right")};
        const QStringList down = {QStringLiteral("top"), QStringLiteral("center"),
                                  QStringLiteral("bottom")};
        for (int b = 0; b < places.size(); ++b) {
            // The value word names the place: "right top" is the top right cell.
            const QStringList words = places[b].word.split(u' ');
            grid->addWidget(speedButton(BgPositionGroup, b, positions), int(down.indexOf(words[1])),
                            int(across.indexOf(words[0])));
        }
        row->addWidget(positions);
        row->addWidget(buttonGrid(BgAttachmentGroup, 1, buttons), 0, Qt::AlignTop);
        row->addWidget(buttonGrid(BgRepeatGroup, 2, buttons), 0, Qt::AlignTop);
        row->addStretch(1);
        l->addWidget(buttons);

        const ControlInfo *open = FindPanelControl(PictureButton);
        m_openPicture = named(new QPushButton(open->caption, box), PictureButton, open->hint);
        connect(m_openPicture, &QPushButton::clicked, this, &PropertyPanel::OpenBackGroundClick);
        l->addWidget(m_openPicture, 0, Qt::AlignLeft);
        m_pictureCheck = named(new QCheckBox(NoPictureCaption, box), PictureCheck, PictureHint);
        // A long picture path must not widen the column.
        m_pictureCheck->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(m_pictureCheck, &QCheckBox::clicked, this, &PropertyPanel::BackGroundAttCheckClick);
        l->addWidget(m_pictureCheck);
        page->layout()->addWidget(box);

        auto *note = new QLabel(noteText(), page);
        note->setObjectName(QStringLiteral("BackGroundNote"));
        note->setWordWrap(true);
        page->layout()->addWidget(note);
        finish(page);
    }

    // "Блок": display and visibility, overflow and the clip rectangle.
    {
        QWidget *page = pageFor(PageBlock);
        page->layout()->addWidget(
            pairOfGrids(boxCaption(PageBlock, 0), {DisplayGroup, 5}, {VisibilityGroup, 1}));

        QGroupBox *clip = groupBox(boxCaption(PageBlock, 1));
        QVBoxLayout *l = boxLayout(clip);
        l->addWidget(buttonGrid(OverflowGroup, 4, clip), 0, Qt::AlignLeft);
        l->addWidget(sidesGrid({ClipTop, ClipLeft, ClipRight, ClipBottom}, clip));
        page->layout()->addWidget(clip);
        finish(page);
    }

    // "Привязка и размеры": position and float, then the sides and size.
    {
        QWidget *page = pageFor(PagePosition);
        page->layout()->addWidget(
            pairOfGrids(boxCaption(PagePosition, 0), {PositionGroup, 4}, {FloatGroup, 2}));

        QGroupBox *size = groupBox(boxCaption(PagePosition, 1));
        boxLayout(size)->addWidget(sidesGrid(
            {BlockTop, BlockLeft, BlockRight, BlockBottom, BlockHeight, BlockWidth}, size));
        page->layout()->addWidget(size);
        finish(page);
    }
}

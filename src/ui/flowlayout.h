#pragma once
#include <QLayout>
#include <QList>
#include <QSet>

// Lays its items out left to right and starts a new row where the next one
// would not fit, so a slim window still shows every item. Each row is as
// high as its tallest item; the others stand centred in it.
//
// A divider (a tool bar's separator) never begins or ends a row: where the
// rows break it is left out.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 0);
    ~FlowLayout() override;

    void insertWidget(int index, QWidget *widget);
    void setDivider(QWidget *widget, bool divider);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    // Everything on one row.
    QSize sizeHint() const override;
    // The largest single item: narrower than that nothing can be shown.
    QSize minimumSize() const override;

private:
    int arrange(const QRect &rect, bool place) const;
    bool isDivider(const QLayoutItem *item) const;

    QList<QLayoutItem *> m_items;
    QSet<const QWidget *> m_dividers;
};

#pragma once
#include <QToolBar>

class FlowLayout;

// A tool bar whose buttons and fields wrap onto further rows when the bar is
// too narrow for them, instead of folding behind an extension button: a
// combo box or a field cannot live in the extension's menu, and a row more
// costs less than a control out of reach.
//
// It is a QToolBar in every other way: actions, separators and widgets are
// added as to any tool bar (also later, by any part of the program), and
// widgetForAction() finds the button or widget that shows an action. An
// action that is not visible takes no room.
class FlowToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit FlowToolBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height of the rows the bar's items take at `width`.
    int heightForWidth(int width) const override;

protected:
    void actionEvent(QActionEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateMargins();
    void fitHeight();

    // Holds the items; QToolBar's own layout still makes them but is switched off.
    QWidget *m_rows;
    FlowLayout *m_flow;
};

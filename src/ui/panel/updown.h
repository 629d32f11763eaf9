#pragma once
#include <QTimer>
#include <QWidget>

// The small up-down beside a length field: two stacked arrows that only
// report their clicks. It is not bound to the edit and keeps no value; the
// field's position lives in the panel state. Holding an arrow repeats it.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {15, 22}; }

signals:
    // An arrow was clicked (or repeated while held): true for the upper one.
    void arrowClicked(bool up);
    // The mouse button went up after one or more arrow clicks.
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum Arrow
    {
        None,
        Up,
        Down
    };
    QTimer m_repeat;
    Arrow m_pressed = None;
};

#pragma once
#include <functional>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QAction;
class QTimer;

// The thin bar left of the style list: dragging it sets the list's width.
class SplitterHandle : public QWidget
{
    Q_OBJECT

public:
    explicit SplitterHandle(QWidget *parent = nullptr);

signals:
    // The handle was dragged by dx pixels since the last report.
    void dragged(int dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lastX = 0;
};

// The two layouts of the main window. Docked: the tool panel above the page
// control and the style list on the right behind its splitter. Floating: the
// page control takes the whole window and both panels slide in over it while
// the mouse rests at the top or right edge, and away again once the mouse has
// left them for a tick of TimerFloat.
//
// The geometry is kept as a function of the mode, of where the sliding
// panels stand and of the list's width, so a resize or a maximise before the
// window is shown lays everything out again the same way.
class PanelLayout : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget *client;
        QWidget *PanelALL;
        QWidget *PanelToolStyle;
        QWidget *Viewer;
        SplitterHandle *SplitterList;
        QWidget *PanelList;
        QWidget *ZF;
        QAction *FloatPanel;
    };

    // The tool panel's height while its three bars fit on three rows; where
    // they wrap, it grows by the rows they take.
    static constexpr int ToolStyleHeight = 84;
    static constexpr int HotStrip = 6;
    static constexpr int SplitterWidth = 4;
    static constexpr int MinListWidth = 176;
    static constexpr int MinAllWidth = 300;
    static constexpr int MinAllHeight = 100;

    PanelLayout(const Parts &parts, QObject *parent = nullptr);

    QTimer *TimerFloat;
    // Where the mouse is, in screen pixels (QCursor::pos() unless replaced).
    void setCursorSource(std::function<QPoint()> source) { m_cursorPos = std::move(source); }

    void FloatPanelExecute();
    void PanelALLMouseMove(const QPoint &globalPos);
    void TimerFloatTimer();
    void FormResize();

    bool isFloating() const { return m_floating; }
    // Both sliding panels lie over the work area.
    bool panelsShown() const;
    int panelListWidth() const;
    void setPanelListWidth(int width);
    // The hot strips, in screen pixels.
    QRect topStrip() const;
    QRect rightStrip() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class ListPlace
    {
        OutRight,
        Shown,
        OutLeft
    };
    void relayout();
    int toolStyleHeight(int width) const;
    static bool containsWithEdges(const QRect &rect, const QPoint &point);
    QRect screenRect(const QWidget *widget) const;

    Parts m;
    std::function<QPoint()> m_cursorPos;
    int m_listWidth = MinListWidth;
    bool m_floating = false;
    ListPlace m_listPlace = ListPlace::OutRight;
    bool m_toolShown = true;
};

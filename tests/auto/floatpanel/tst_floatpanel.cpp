/*
 * Tests the main window's floating panel layout: the F11 action switching between docked and
 * floating, the list and tool panels sliding in from the window edges, the float timer hiding
 * them, window resizing, starting from a stored setting, and dragging the list splitter. The
 * layout reads the cursor through a source that returns m_cursor, so tests move the mouse by
 * setting m_cursor and sending move events, never the real pointer. Each test gets a fresh fixture
 * from init, and tick waits for the layout's timer so its cursor check runs.
 */
#include "../mainwindow/mainformfixture.h"
#include "ui/mainwindow/panellayout.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace qm::core;

class tst_FloatPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchesLayouts();
    void panelsSlideInAndOut();
    void resizeHidesPanelsUnlessMouseIsOverThem_data();
    void resizeHidesPanelsUnlessMouseIsOverThem();
    void startsFloatingWhenStored();
    void splitterSetsListWidth();

private:
    // The mouse as the panels see it, at a point of a widget.
    void moveMouse(QWidget *widget, QPoint local)
    {
        // Stored before sending so the layout's cursor source and the event agree on the same
        // global point.
        m_cursor = widget->mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, local, m_cursor, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // A part of the window's layout, by its object name.
    QWidget *part(const char *name) const { return m_fixture->find<QWidget>(name); }
    // Two pixels from the right edge of PanelALL lies in the strip that brings the panels out;
    // twelve pixels in, as tested below, does not.
    void showPanels() { moveMouse(part("PanelALL"), QPoint(part("PanelALL")->width() - 2, 200)); }
    bool tick()
    {
        // The spy exists before waiting, so a timeout during the wait is caught; this returns
        // false after 3 seconds if the timer has stopped.
        QSignalSpy fired(m_layout->TimerFloat, &QTimer::timeout);
        return fired.wait(3000);
    }
    int clientWidth() const { return m_form->centralWidget()->width(); }
    // Out of view means the panel's rectangle, mapped into the central widget, shares no pixel
    // with the central widget's rectangle.
    bool outOfView(const QWidget *panel) const
    {
        return !m_form->centralWidget()->rect().intersects(
            QRect(panel->mapTo(m_form->centralWidget(), QPoint()), panel->size()));
    }

    MainFormFixture *m_fixture = nullptr;
    TMainForm *m_form = nullptr;
    PanelLayout *m_layout = nullptr;
    QPoint m_cursor;
};

void tst_FloatPanel::init()
{
    m_fixture = new MainFormFixture;
    m_form = m_fixture->start();
    m_layout = m_form->panelLayout();
    // Replacing the real cursor lets the timer's checks see only points the test sets.
    m_layout->setCursorSource([this] { return m_cursor; });
}

void tst_FloatPanel::cleanup()
{
    // Only m_fixture is reset; m_form and m_layout go stale until the next init sets them.
    delete m_fixture;
    m_fixture = nullptr;
}

void tst_FloatPanel::switchesLayouts()
{
    QWidget *list = part("PanelList");
    QWidget *tools = part("PanelToolStyle");
    QWidget *splitter = m_fixture->find<QWidget>("SplitterList");
    QAction *floatPanel = m_form->actions().FloatPanel;
    QCOMPARE(floatPanel->shortcut(), QKeySequence(Qt::Key_F11));

    floatPanel->trigger();
    QVERIFY(floatPanel->isChecked());
    QVERIFY(m_layout->isFloating());
    QVERIFY(splitter->isHidden());
    QCOMPARE(part("PanelALL")->geometry(), m_form->centralWidget()->rect());
    // Floating, the viewer is inset 6 pixels on the left, top and right but not at the bottom: a
    // 800x600 PanelALL gives (6, 6, 788, 594).
    QCOMPARE(part("Viewer")->geometry(),
             QRect(6, 6, part("PanelALL")->width() - 12, part("PanelALL")->height() - 6));
    // Both panels out of view.
    QVERIFY(outOfView(list));
    QVERIFY(outOfView(tools));
    QVERIFY(!m_layout->TimerFloat->isActive());

    floatPanel->trigger();
    QVERIFY(!floatPanel->isChecked());
    QVERIFY(splitter->isVisible());
    // Docked, the splitter sits directly left of the list, which is flush with the right edge of
    // the client area.
    QCOMPARE(splitter->geometry().right() + 1, list->x());
    QCOMPARE(list->geometry().right() + 1, clientWidth());
    QCOMPARE(list->width(), 176);
    QCOMPARE(tools->pos(), QPoint(0, 0));
    QCOMPARE(part("Viewer")->y(), tools->height());
    QCOMPARE(part("Viewer")->width(), part("PanelALL")->width());
}

void tst_FloatPanel::panelsSlideInAndOut()
{
    QWidget *list = part("PanelList");
    QWidget *tools = part("PanelToolStyle");
    m_form->actions().FloatPanel->trigger();

    // Docked panels ignore the strips; floating ones come out of both.
    moveMouse(part("PanelALL"), QPoint(part("PanelALL")->width() / 2, 2));
    QVERIFY(m_layout->panelsShown());
    QCOMPARE(list->x(), clientWidth() - list->width());
    QCOMPARE(tools->y(), 0);
    // Showing the panels arms the 600 ms timer that rechecks the cursor.
    QVERIFY(m_layout->TimerFloat->isActive());
    QCOMPARE(m_layout->TimerFloat->interval(), 600);

    // Resting on the list panel keeps both.
    m_cursor = list->mapToGlobal(list->rect().center());
    QVERIFY(tick());
    QVERIFY(m_layout->panelsShown());

    // Away from both: gone at the next tick.
    m_cursor = part("Viewer")->mapToGlobal(part("Viewer")->rect().center());
    QVERIFY(tick());
    QVERIFY(!m_layout->panelsShown());
    // Once the panels are hidden the timer stops, so it no longer polls.
    QVERIFY(!m_layout->TimerFloat->isActive());
    QVERIFY(outOfView(list));
    QVERIFY(outOfView(tools));

    // The right strip brings them back; a point just inside it is not enough.
    moveMouse(part("PanelALL"), QPoint(part("PanelALL")->width() - 12, 200));
    QVERIFY(!m_layout->panelsShown());
    showPanels();
    QVERIFY(m_layout->panelsShown());
}

void tst_FloatPanel::resizeHidesPanelsUnlessMouseIsOverThem_data()
{
    QTest::addColumn<bool>("overList");
    QTest::newRow("mouse elsewhere") << false;
    QTest::newRow("mouse over the list") << true;
}

void tst_FloatPanel::resizeHidesPanelsUnlessMouseIsOverThem()
{
    QFETCH(bool, overList);
    m_form->actions().FloatPanel->trigger();
    showPanels();
    QVERIFY(m_layout->panelsShown());
    QWidget *list = part("PanelList");
    // (20, 20) is inside the list panel, which keeps the panels through the resize.
    m_cursor = overList ? list->mapToGlobal(QPoint(20, 20))
                        : part("Viewer")->mapToGlobal(part("Viewer")->rect().center());
    const int before = clientWidth();
    m_form->resize(m_form->width() + 40, m_form->height() + 30);
    // QTRY waits because the new size reaches the central widget only after queued layout events.
    QTRY_COMPARE(clientWidth(), before + 40);
    QCOMPARE(m_layout->panelsShown(), overList);
    // The work area follows the window.
    QCOMPARE(part("Viewer")->geometry(),
             QRect(6, 6, part("PanelALL")->width() - 12, part("PanelALL")->height() - 6));
}

void tst_FloatPanel::startsFloatingWhenStored()
{
    // The fixture from init is replaced so the setting can be preset before the form starts;
    // cleanup deletes this one.
    delete m_fixture;
    m_fixture = new MainFormFixture;
    m_fixture->preset(QStringLiteral("Init/FloatPanel"), 1);
    m_form = m_fixture->start();
    m_layout = m_form->panelLayout();
    QVERIFY(m_form->actions().FloatPanel->isChecked());
    QVERIFY(m_layout->isFloating());
    QVERIFY(!m_layout->panelsShown());
    QVERIFY(outOfView(part("PanelList")));
    QVERIFY(outOfView(part("PanelToolStyle")));
}

void tst_FloatPanel::splitterSetsListWidth()
{
    QWidget *splitter = m_fixture->find<QWidget>("SplitterList");
    const auto drag = [&](int dx) {
        // The press at x = 2 lands on the splitter; each drag is a press, one move and a release.
        const QPoint from(2, 100);
        QMouseEvent press(QEvent::MouseButtonPress, from, splitter->mapToGlobal(from),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        const QPoint to = from + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, splitter->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, splitter->mapToGlobal(to),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &release);
    };
    // Dragging 60 pixels left widens the list from 176 to 236.
    drag(-60);
    QCOMPARE(part("PanelList")->width(), 236);
    QCOMPARE(splitter->geometry().right() + 1, part("PanelList")->x());
    // 236 − 200 would give 36, but the width stops at 176.
    drag(200);
    QCOMPARE(part("PanelList")->width(), 176);
    // The work area keeps at least its 300 pixels.
    drag(-2000);
    QCOMPARE(part("PanelALL")->width(), 300);
    // The width the layout reports matches the list widget's actual width.
    QCOMPARE(m_form->panelLayout()->panelListWidth(), part("PanelList")->width());
}

QTEST_MAIN(tst_FloatPanel)
#include "tst_floatpanel.moc"

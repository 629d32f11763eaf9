// The tool bar that wraps: its items stay whole and in order at any width,
// its height follows, and actions added, hidden or removed at any time take
// their place in the rows.
#include "ui/flowtoolbar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A window holding the bar above a page that takes the rest, as the
// program's panes do.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        bar = new FlowToolBar(&window);
        layout->addWidget(bar);
        page = new QWidget(&window);
        layout->addWidget(page, 1);
        for (const char *name : {"Назад", "Вперед", "Обновить"})
            bar->addAction(QString::fromUtf8(name))->setObjectName(QString::fromUtf8(name));
        bar->addSeparator();
        box = new QComboBox;
        box->setObjectName(QStringLiteral("box"));
        box->setFixedWidth(200);
        bar->addWidget(box);
        bar->addSeparator();
        bar->addAction(QStringLiteral("Автообновление"))
            ->setObjectName(QStringLiteral("Автообновление"));
        window.resize(800, 300);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not shown");
        settle();
    }
    void setWidth(int width)
    {
        window.resize(width, 300);
        settle();
    }
    // The items shown, left to right and row by row, each whole inside the bar.
    QStringList rows() const
    {
        QList<QWidget *> shown;
        for (QAction *action : bar->actions()) {
            QWidget *w = bar->widgetForAction(action);
            if (w && w->isVisible() && w->width() > 0)
                shown << w;
        }
        std::stable_sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) {
            return a->geometry().center().y() < b->geometry().center().y() - 4;
        });
        QStringList names;
        int rowTop = -1;
        for (QWidget *w : shown) {
            const QRect r(w->mapTo(bar, QPoint(0, 0)), w->size());
            if (!bar->rect().contains(r))
                return {QStringLiteral("cut: ") + w->objectName()};
            if (rowTop >= 0 && r.top() > rowTop + 4)
                names << QStringLiteral("/");
            rowTop = r.top();
            names << (bar->actions().at(indexOf(w))->isSeparator() ? QStringLiteral("|")
                                                                   : nameOf(w));
        }
        return names;
    }
    int indexOf(QWidget *w) const
    {
        for (int i = 0; i < bar->actions().size(); ++i)
            if (bar->widgetForAction(bar->actions().at(i)) == w)
                return i;
        return -1;
    }
    QString nameOf(QWidget *w) const
    {
        const QString name = bar->actions().at(indexOf(w))->objectName();
        return name.isEmpty() ? w->objectName() : name;
    }

    QWidget window;
    FlowToolBar *bar;
    QWidget *page;
    QComboBox *box;
};

} // namespace

class tst_FlowToolBar : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheWidth_data();
    void rowsFollowTheWidth();
    void laterActionsTakeTheirPlace();
};

void tst_FlowToolBar::rowsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("room for all") << 800 << QStringList{"Назад", "Вперед", "Обновить",      "|",
                                                        "box",   "|",      "Автообновление"};
    // The divider before the field that starts a row is left out.
    QTest::newRow("field on a row of its own")
        << 300 << QStringList{"Назад", "Вперед", "Обновить", "/", "box", "/", "Автообновление"};
}

void tst_FlowToolBar::rowsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(QStringList, rows);
    Window w;
    w.setWidth(width);
    QCOMPARE(w.rows(), rows);
    // The bar is as high as its rows, and the page below starts under it.
    QCOMPARE(w.bar->height(), w.bar->heightForWidth(w.bar->width()));
    QCOMPARE(w.page->y(), w.bar->geometry().bottom() + 1);
    QVERIFY(w.bar->minimumSizeHint().width() >= w.box->width());
    for (const QWidget *extension : w.bar->findChildren<QWidget *>("qt_toolbar_ext_button"))
        QVERIFY(!extension->isVisible());
}

void tst_FlowToolBar::laterActionsTakeTheirPlace()
{
    Window w;
    // A field put in front of the box, and a button at the end.
    auto *filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("filter"));
    filter->setFixedWidth(120);
    QAction *filterAction = w.bar->insertWidget(w.bar->actions().at(4), filter);
    QAction *inspect = w.bar->addAction(QStringLiteral("Проверить"));
    inspect->setObjectName(QStringLiteral("Проверить"));
    settle();
    QCOMPARE(w.rows(), (QStringList{"Назад", "Вперед", "Обновить", "|", "filter", "box", "|",
                                    "Автообновление", "Проверить"}));
    QCOMPARE(w.bar->widgetForAction(filterAction), filter);

    // Hidden, an action takes no room; shown again, it is back in its place.
    w.bar->actions().at(1)->setVisible(false);
    settle();
    QCOMPARE(w.rows(), (QStringList{"Назад", "Обновить", "|", "filter", "box", "|",
                                    "Автообновление", "Проверить"}));
    w.bar->actions().at(1)->setVisible(true);
    settle();
    QCOMPARE(w.rows().at(1), QStringLiteral("Вперед"));

    // Removed, the field leaves the rows and the bar lets go of it.
    w.bar->removeAction(filterAction);
    settle();
    QVERIFY(!w.rows().contains(QStringLiteral("filter")));
    QVERIFY(!filter->isVisible());
    delete filter;

    // Narrow, the rows grow in number and the bar in height; wide again, it
    // shrinks back.
    const int oneRow = w.bar->height();
    w.setWidth(150);
    QVERIFY(w.bar->height() > oneRow);
    QVERIFY(!w.rows().first().startsWith(QStringLiteral("cut")));
    w.setWidth(800);
    QCOMPARE(w.bar->height(), oneRow);
}

QTEST_MAIN(tst_FlowToolBar)
#include "tst_flowtoolbar.moc"

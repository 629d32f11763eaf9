#pragma once
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

// A page control whose tabs wrap onto further rows when the control is too
// narrow for them, so that every caption stays readable in a slim column.
class PageControl : public QWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    int addPage(QWidget *page, const QString &caption);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget *widget(int index) const;
    QString tabText(int index) const;
    // The tab that shows a page, for tests and hints.
    QToolButton *tab(int index) const;

signals:
    void currentChanged(int index);

private:
    QWidget *m_tabs;
    QStackedWidget *m_stack;
    QButtonGroup *m_group;
};

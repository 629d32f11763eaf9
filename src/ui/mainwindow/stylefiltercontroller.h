#pragma once
#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
namespace qm::core {
class SheetController;
}
class StyleListView;
struct MainActions;

// The filter StyleFilter above ListTag: typing narrows the list to the styles
// whose selector holds the text, Esc or an empty field shows all again. The
// selection stays on the rows shown. Moving styles (up, down, sort, drag and
// drop) waits until the filter is cleared, and the commands' hints say why.
// A command that selects a hidden style clears the filter (the list does it).
class StyleFilterController : public QObject
{
    Q_OBJECT

public:
    StyleFilterController(qm::core::SheetController &sheet, StyleListView *list, QLineEdit *field,
                          const MainActions &actions, QObject *parent = nullptr);

    void StyleFilterChange(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hint
    {
        QAction *action;
        QString toolTip;
        QString statusTip;
    };
    void setMovesEnabled(bool enabled);

    qm::core::SheetController &m_sheet;
    StyleListView *m_list;
    QLineEdit *m_field;
    QList<Hint> m_moves;
};

#pragma once
#include <QListWidget>

// The list of style names, ListTag. It mirrors the sheet's style list and
// reports what the user does with it: a click on an item, a double click and
// an item dragged to another row. Only an item dragged out of this same list
// is accepted.
//
// A filter hides the rows whose name does not contain its text; the items
// stay the sheet's names. While it is set nothing can be dragged. Rows can
// carry marks (bold, or grey with a tool tip) that belong to the rows as they
// are: they go when the names change.
class StyleListView : public QListWidget
{
    Q_OBJECT

public:
    explicit StyleListView(QWidget *parent = nullptr);

    // Updates the items in place, touching only the rows that differ.
    void setNames(const QStringList &names);
    QStringList names() const;
    // Selects a row as the program does: no signal. A row the filter hides
    // is shown first: the filter is cleared (filterCleared).
    void selectRow(int row);

    void setFilterText(const QString &text);
    QString filterText() const { return m_filter; }
    bool isFiltered() const { return !m_filter.isEmpty(); }
    // The first row the filter shows, -1 for none.
    int firstShownRow() const;

    void setBoldRows(const QList<int> &rows);
    void setGreyRows(const QList<int> &rows, const QString &toolTip);
    void clearMarks();

    // The drag data of a row of this list, as a drag started here carries it.
    QMimeData *dragMimeData(int row) const;

signals:
    void rowClicked(int row);
    void rowDropped(int row);
    void filterCleared();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isOwnDrag(const QMimeData *data) const;
    int rowAt(const QPoint &pos) const;

    void applyFilter();

    bool m_syncing = false;
    QStringList m_names; // the items' texts, as setNames gave them
    QString m_filter;
    QList<bool> m_shown; // per row, as the filter last left it
    QList<int> m_boldRows;
    QList<int> m_greyRows;
};

#pragma once
#include <QListWidget>

// The list of style names, ListTag. It mirrors the sheet's style list and
// reports what the user does with it: a click on an item, a double click and
// an item dragged to another row. Only an item dragged out of this same list
// is accepted.
class StyleListView : public QListWidget
{
    Q_OBJECT

public:
    explicit StyleListView(QWidget *parent = nullptr);

    // Updates the items in place, touching only the rows that differ.
    void setNames(const QStringList &names);
    QStringList names() const;
    // Selects a row as the program does: no signal.
    void selectRow(int row);

    // The drag data of a row of this list, as a drag started here carries it.
    QMimeData *dragMimeData(int row) const;

signals:
    void rowClicked(int row);
    void rowDropped(int row);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isOwnDrag(const QMimeData *data) const;
    int rowAt(const QPoint &pos) const;

    bool m_syncing = false;
};

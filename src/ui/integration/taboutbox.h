#pragma once
#include <QDialog>

class QLabel;

// The about box: the program, its author, and links to mail the author and to
// the home page.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
};

#pragma once
#include "sheetview.h"
#include <QObject>
#include <QPointer>

class PageControl;
class QAbstractButton;
class QPlainTextEdit;
class QWidget;
class SheetController;
struct MainActions;

// Direct text editing of a style: the memo CSSMemo and its apply button, the
// whole-sheet view HCSSMemo, "Очистить стиль", Enter as "apply the panel"
// anywhere in the window, and cut, copy and paste on the focused control.
class TextEditingController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget *window;
        QPlainTextEdit *CSSMemo;
        QAbstractButton *BtnStyleUpdate;
        QPlainTextEdit *HCSSMemo;
        PageControl *TABPANEL;
        QWidget *ZF;
        // Controls in which Enter keeps its own meaning.
        QList<QPointer<QWidget>> enterKeepers;
    };

    TextEditingController(SheetController &sheet, const Parts &parts, const MainActions &actions,
                          QObject *parent = nullptr);
    ~TextEditingController() override;

    void CSSMemoClick();
    void BtnStyleUpdateClick();
    void HCSSMemoClick();
    void N25Click();
    void ShowCurrentSheet();
    // A control where Enter does not apply the panel (added later by its owner).
    void addEnterKeeper(QWidget *widget) { m.enterKeepers.append(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMemo(const QStringList &lines);
    void memoEdited();
    bool FormKeyPress(QObject *receiver, QEvent *event);
    void editCommand(int command);

    SheetController &m_sheet;
    Parts m;
    SheetViewSync m_sheetView;
    bool m_settingMemo = false;
    bool m_sheetViewWaiting = true;
};

#pragma once
#include <QString>
#include <QWidget>

// A hint "short|long" shows its short part as the tool tip and its long part
// in the status line (or the dialog's hint label); a hint without "|" is both.
inline void setHint(QWidget *widget, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

/*
 * Answers the program's questions with modal message boxes and file dialogs parented to m_parent.
 * Each call blocks in exec and turns the button that was clicked into the Prompts answer type.
 * Standard buttons get Russian texts from nameButtons; added buttons are labelled where they are
 * made.
 */
#include "ui/messageboxprompts.h"
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace qm::core;

namespace {

// The program speaks Russian, and Qt's own button texts are English without
// a translation installed.
void nameButtons(QMessageBox &box)
{
    // box.button returns null for a button the box does not have, so only the buttons present are
    // renamed.
    const std::pair<QMessageBox::StandardButton, const char16_t *> names[] = {
        {QMessageBox::Yes, u"Да"},
        {QMessageBox::No, u"Нет"},
        {QMessageBox::Cancel, u"Отмена"},
        {QMessageBox::Ok, u"ОК"},
    };
    for (const auto &[button, text] : names)
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf16(text));
}

} // namespace

Prompts::Answer MessageBoxPrompts::askYesNoCancel(const QString &caption, const QString &text)
{
    // Escape counts as Cancel, and any result other than Yes or No also falls through to Cancel.
    QMessageBox box(QMessageBox::Warning, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setEscapeButton(QMessageBox::Cancel);
    nameButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool MessageBoxPrompts::askYesNo(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    // Escape answers No, and anything but Yes returns false.
    box.setEscapeButton(QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

Prompts::OutsideChoice MessageBoxPrompts::askOutsideChange(const QString &caption,
                                                           const QString &text)
{
    // Both the default and the escape button are Cancel, so Enter or closing the box never
    // replaces either version. When no button was clicked, the answer is Cancel.
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, m_parent);
    QPushButton *disk =
        box.addButton(QStringLiteral("Взять версию с диска"), QMessageBox::AcceptRole);
    QPushButton *mine = box.addButton(QStringLiteral("Оставить мою"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == disk)
        return OutsideChoice::TakeDisk;
    if (box.clickedButton() == mine)
        return OutsideChoice::KeepMine;
    return OutsideChoice::Cancel;
}

bool MessageBoxPrompts::askOpenReadOnly(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, m_parent);
    QPushButton *readOnly =
        box.addButton(QStringLiteral("Открыть только для чтения"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter opens the file read-only; Escape or closing the box returns false.
    box.setDefaultButton(readOnly);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == readOnly;
}

void MessageBoxPrompts::inform(const QString &caption, const QString &text, Icon icon)
{
    // Icon::None keeps NoIcon, so the box shows no picture.
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case Icon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case Icon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case Icon::None:
        break;
    }
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, m_parent);
    nameButtons(box);
    box.exec();
}

QString MessageBoxPrompts::openFileName(const QString &title, const QString &dir,
                                        const QString &filter)
{
    // The result is an empty string when the user cancels.
    return QFileDialog::getOpenFileName(m_parent, title, dir, filter);
}

QString MessageBoxPrompts::saveFileName(const QString &title, const QString &dir,
                                        const QString &filter, const QString &defaultSuffix)
{
    // The default suffix is added when the typed name has none. A cancelled dialog returns an
    // empty string, and otherwise the first selected file is returned.
    QFileDialog dialog(m_parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The program asks about replacing a file itself, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

/*
 * Declares the on-screen side of the Prompts interface. Each override turns a question, a notice
 * or a file choice into a dialog over m_parent and hands the answer back. Core code can ask the
 * user this way without knowing about widgets.
 */
#pragma once
#include "core/session/prompts.h"

class QWidget;

// The real answers: system message boxes and file dialogs, modal to the
// given window.
class MessageBoxPrompts : public qm::core::Prompts
{
public:
    explicit MessageBoxPrompts(QWidget *parent = nullptr) : m_parent(parent) {}

    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    OutsideChoice askOutsideChange(const QString &caption, const QString &text) override;
    bool askOpenReadOnly(const QString &caption, const QString &text) override;
    void inform(const QString &caption, const QString &text, Icon icon) override;
    QString openFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &dir, const QString &filter,
                         const QString &defaultSuffix) override;

private:
    // The window the dialogs belong to. It is null by default, and this object never deletes it.
    QWidget *m_parent;
};

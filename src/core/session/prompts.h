#pragma once
#include <QString>

namespace qm::core {

// Every question the program asks the user (message boxes, file dialogs) goes
// through this interface: the ui layer answers with real dialogs, tests with
// ScriptedPrompts.
class Prompts
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };
    // Another program changed (or removed) the sheet's file since the editor
    // last read or wrote it.
    enum class OutsideChoice
    {
        TakeDisk, // the version on disk: reopen it, or leave it as it is
        KeepMine, // the editor's version: write it over the one on disk
        Cancel
    };
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error
    };

    virtual ~Prompts() = default;

    // Yes / No / Cancel; closing the box otherwise counts as Cancel.
    virtual Answer askYesNoCancel(const QString &caption, const QString &text) = 0;
    // Yes / No; closing the box otherwise counts as No.
    virtual bool askYesNo(const QString &caption, const QString &text) = 0;
    // Buttons "Взять версию с диска", "Оставить мою", "Отмена"; closing the
    // box otherwise counts as Cancel.
    virtual OutsideChoice askOutsideChange(const QString &caption, const QString &text) = 0;
    // Buttons "Открыть только для чтения" (true) and "Отмена".
    virtual bool askOpenReadOnly(const QString &caption, const QString &text) = 0;
    // A notice or an error report with an OK button.
    virtual void inform(const QString &caption, const QString &text, Icon icon) = 0;
    // File dialogs: the chosen full path, or an empty text when cancelled.
    virtual QString openFileName(const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &dir, const QString &filter,
                                 const QString &defaultSuffix) = 0;
};

} // namespace qm::core

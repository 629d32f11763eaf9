#pragma once
#include "core/session/prompts.h"
#include <QList>
#include <QStringList>

// A stand-in for the user in tests and batch runs: answers are queued in
// advance; every question asked is recorded. An unexpected question gets
// Cancel / No / an empty path, and is recorded all the same.
class ScriptedPrompts : public qm::core::Prompts
{
public:
    struct Asked
    {
        QString kind; // "yesnocancel", "yesno", "inform", "open", "save", "outside",
                      // "readonly"
        QString caption;
        QString text;
    };

    QList<Answer> answers; // for askYesNoCancel, askYesNo and askOpenReadOnly (Yes/No)
    QList<OutsideChoice> outsideAnswers; // for askOutsideChange
    QStringList paths;                   // for openFileName and saveFileName
    QList<Asked> asked;

    Answer askYesNoCancel(const QString &caption, const QString &text) override
    {
        asked.append({QStringLiteral("yesnocancel"), caption, text});
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    bool askYesNo(const QString &caption, const QString &text) override
    {
        asked.append({QStringLiteral("yesno"), caption, text});
        return !answers.isEmpty() && answers.takeFirst() == Answer::Yes;
    }
    OutsideChoice askOutsideChange(const QString &caption, const QString &text) override
    {
        asked.append({QStringLiteral("outside"), caption, text});
        return outsideAnswers.isEmpty() ? OutsideChoice::Cancel : outsideAnswers.takeFirst();
    }
    bool askOpenReadOnly(const QString &caption, const QString &text) override
    {
        asked.append({QStringLiteral("readonly"), caption, text});
        return !answers.isEmpty() && answers.takeFirst() == Answer::Yes;
    }
    void inform(const QString &caption, const QString &text, Icon) override
    {
        asked.append({QStringLiteral("inform"), caption, text});
    }
    QString openFileName(const QString &title, const QString &, const QString &) override
    {
        asked.append({QStringLiteral("open"), title, QString()});
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
    QString saveFileName(const QString &title, const QString &, const QString &,
                         const QString &) override
    {
        asked.append({QStringLiteral("save"), title, QString()});
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const Asked &a : asked)
            n += a.kind == kind;
        return n;
    }
};

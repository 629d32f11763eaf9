#pragma once
// The real main window over a settings file and a sheet folder of its own,
// with scripted answers to its questions. Shared by the window's test units.
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/mainwindow/tmainform.h"

#include <memory>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class MainFormFixture
{
public:
    MainFormFixture() : settingsFile(dir.filePath(QStringLiteral("settings.ini"))) {}
    ~MainFormFixture() { close(); }

    // Starts the program: the window is created (the start-up sequence runs)
    // and shown.
    TMainForm *start(const QStringList &arguments = {})
    {
        qsettings = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
        store = std::make_unique<qm::core::SettingsStore>(qsettings.get());
        form = std::make_unique<TMainForm>(store.get(), &prompts, arguments);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not shown");
        return form.get();
    }

    // Ends the program without asking anything (the test is over).
    void close()
    {
        form.reset();
        store.reset();
        qsettings.reset();
    }

    // Writes values of the settings before the program starts.
    void preset(const QString &key, const QVariant &value)
    {
        QSettings s(settingsFile, QSettings::IniFormat);
        s.setValue(key, value);
    }
    QVariant stored(const QString &key) const
    {
        QSettings s(settingsFile, QSettings::IniFormat);
        return s.value(key);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString writeSheet(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(name));
        return path(name);
    }

    // A control of the window by its object name.
    template <typename T> T *find(const char *name) const
    {
        T *control = form->findChild<T *>(QLatin1String(name));
        if (!control)
            qWarning("no control %s", name);
        return control;
    }

    QTemporaryDir dir;
    QString settingsFile;
    ScriptedPrompts prompts;
    std::unique_ptr<QSettings> qsettings;
    std::unique_ptr<qm::core::SettingsStore> store;
    std::unique_ptr<TMainForm> form;
};

// Makes a tab of Viewer active the way the user does: a click on it.
inline void clickTab(QTabWidget *viewer, int tab)
{
    QTabBar *bar = viewer->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// Types text at the end of a memo, as the user does.
inline void typeInto(QPlainTextEdit *memo, const QString &text)
{
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines.at(i));
    }
}

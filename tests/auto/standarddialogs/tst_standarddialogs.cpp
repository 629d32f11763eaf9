// Qt's own dialogs as the program opens them, with Qt's Russian catalogue
// installed as at start-up: each file dialog, the colour dialog and the
// message boxes show Russian buttons and labels; a save under another name
// asks its one question.
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "ui/dialogs/tcolorform.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/messageboxprompts.h"
#include "ui/preview/previewpane.h"
#include "ui/translation.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qm::core;

namespace {

using Source = std::pair<const char *, const char *>; // Qt's context and English text

// What a user reads on a button or label: the text without its mnemonic marks.
QString plain(QString text)
{
    // Doubled ampersands stand for one literal ampersand, so they are parked on a control
    // character before the single mnemonic marks are dropped, then put back; "&Save && Quit"
    // becomes "Save & Quit", where removing every ampersand first would give "Save  Quit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The window title comes first, then the mnemonic-free text of each visible button and label under
// the dialog; hidden widgets are skipped because the user cannot read them.
QStringList shownTexts(const QWidget *dialog)
{
    QStringList texts{dialog->windowTitle()};
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible())
            texts << plain(button->text());
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible())
            texts << plain(label->text());
    return texts;
}

// True as soon as one character is in the Cyrillic script; an empty string gives false.
bool hasCyrillic(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// Each of Qt's texts is shown in its Russian wording.
QString missingRussian(const QWidget *dialog, const QList<Source> &sources)
{
    const QStringList texts = shownTexts(dialog);
    QStringList missing;
    // An entry with no Russian wording in the catalogue comes back from translate in English, has
    // no Cyrillic and so counts as missing even when that English text is shown.
    for (const auto &[context, english] : sources) {
        const QString russian = plain(QCoreApplication::translate(context, english));
        if (!hasCyrillic(russian) || !texts.contains(russian))
            missing << QStringLiteral("%1 \"%2\" (as \"%3\")").arg(context, english, russian);
    }
    // Empty means every text was found; otherwise one line per miss plus everything shown, so a
    // failure message says what the dialog held instead.
    return missing.isEmpty() ? QString()
                             : missing.join(u'\n') + QStringLiteral("\nshown: ") +
                                   texts.join(QStringLiteral(" | "));
}

void later(QObject *context, std::function<void()> step)
{
    // The step is queued to the context's event loop and runs after the current timer callback has
    // returned, so a click that opens another modal dialog does not block the watcher inside
    // `look`.
    QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
}

// Plays the user in front of the dialogs: each modal dialog the program
// opens is handed, once, to `answer`, which reads it and queues what the user
// does (never blocks: a click may open the next dialog). A dialog it does not
// expect (it returns false) is cancelled and its title kept in `unexpected`.
class DialogWatcher : public QObject
{
public:
    explicit DialogWatcher(std::function<bool(QDialog *)> answer) : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::look);
        // Polling every 5 ms works because a modal dialog's exec runs an event loop that keeps
        // delivering this timer's timeouts.
        m_timer.start(5);
    }
    // Titles of dialogs `answer` refused; each test compares it with an empty list.
    QStringList unexpected;

private:
    void look()
    {
        // Only the topmost modal widget is examined; a modal widget that is not a QDialog casts to
        // null and is ignored.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_seen.contains(dialog))
            return;
        // Each dialog is answered once, however many ticks it stays open; the QPointer entry of a
        // destroyed dialog turns null, so a later dialog created at the same address still counts
        // as new.
        m_seen.append(dialog);
        if (!m_answer(dialog)) {
            unexpected << dialog->windowTitle();
            later(dialog, [dialog] { dialog->reject(); });
        }
    }

    std::function<bool(QDialog *)> m_answer;
    // Guarded pointers to every dialog already handed to `m_answer`.
    QList<QPointer<QDialog>> m_seen;
    QTimer m_timer;
};

// The main window asking the user for real, over settings of its own.
struct Program
{
    // Members are built in declaration order, so the temporary directory exists before the INI
    // file inside it is named, the store wraps that file and the window reads the store; a window
    // that is never exposed only warns.
    Program()
        : qsettings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
          settings(&qsettings), form(&settings)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the main window was not shown");
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        // A failed write only warns; the path is returned either way.
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(name));
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    QSettings qsettings;
    SettingsStore settings;
    TMainForm form;
};

// The program's own question before replacing a file; `saveAsAsksOnce` tells it apart from other
// message boxes by exact comparison, and `messageBoxes` uses it as a yes/no prompt.
const QString Overwrite = QStringLiteral("Такой файл уже существует.Заменить его?");

// Ordered so that `mid(0, 2)` gives Yes and No and `mid(0, 3)` adds Cancel.
const QList<Source> MessageBoxButtons = {
    {"QPlatformTheme", "&Yes"}, {"QPlatformTheme", "&No"}, {"QPlatformTheme", "Cancel"}};

} // namespace

class tst_StandardDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialogs_data();
    void fileDialogs();
    void colourDialog();
    void messageBoxes_data();
    void messageBoxes();
    void contextMenuOfTheMemo();
    void saveAsAsksOnce_data();
    void saveAsAsksOnce();
};

void tst_StandardDialogs::initTestCase()
{
    // Failing here stops the whole run, since every later comparison against Russian text would
    // fail for the same reason.
    QVERIFY2(installRussianQtTranslation(qApp),
             "Qt's Russian catalogue is missing: install qt6-translations-l10n");
    // Dates, sizes and file types in the file dialogs.
    QCOMPARE(QLocale().language(), QLocale::Russian);
}

void tst_StandardDialogs::fileDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("filters");

    // The sheet filter, shared by the open and save rows.
    const QStringList css = {"Каскадные таблицы стилей CSS (*.css)"};
    // The open dialog of a sheet has no title of its own: Qt's stands.
    QTest::newRow("open a sheet") << "OpenFile"
                                  << QCoreApplication::translate("QFileDialog", "Open") << false
                                  << css;
    QTest::newRow("save a sheet as") << "SaveAs"
                                     << "Сохранить как..." << true << css;
    QTest::newRow("open a page") << "OpenHomePage"
                                 << "Открыть HTML" << false
                                 << QStringList{"HTML файлы (*.htm*)", "XML файлы (*.xml*)",
                                                "Все файлы (*.*)"};
    QTest::newRow("background picture")
        << "OpenBackGround"
        << "Выбор фонового рисунка" << false
        << QStringList{"Все рисунки (*.gif *.jpg *.jpeg *.png *.svg *.webp *.bmp)",
                       "Файлы  JPG, JPEG, GIF (*.jpg *.jpeg *.gif)", "Файлы BMP ;-) (*.bmp)",
                       "Все файлы (*.*)"};
}

void tst_StandardDialogs::fileDialogs()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(bool, save);
    QFETCH(QStringList, filters);
    Program program;

    // Starts non-empty so that a command which opens no file dialog fails with this text.
    QString missing = QStringLiteral("no dialog");
    QString shownTitle;
    QStringList shownFilters;
    bool saving = false;
    DialogWatcher user([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return false;
        shownTitle = files->windowTitle();
        shownFilters = files->nameFilters();
        saving = files->acceptMode() == QFileDialog::AcceptSave;
        // The accept button's wording depends on the mode the row expects: "&Save" for saving,
        // "&Open" otherwise.
        missing = missingRussian(files, {{"QFileDialog", "Look in:"},
                                         {"QFileDialog", "File &name:"},
                                         {"QFileDialog", "Files of type:"},
                                         {"QFileDialog", save ? "&Save" : "&Open"},
                                         {"QPlatformTheme", "Cancel"}});
        // Rejected once read, so the command ends without choosing a file.
        later(files, [files] { files->reject(); });
        return true;
    });
    // The command is looked up by object name, first as an action and then as a button.
    if (auto *action = program.form.findChild<QAction *>(command))
        action->trigger();
    else if (auto *button = program.form.findChild<QAbstractButton *>(command))
        button->click();
    else
        QFAIL(qPrintable("no command " + command));

    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QCOMPARE(shownTitle, title);
    QCOMPARE(saving, save);
    // Qt's dialog shows a filter's blanks simplified.
    for (QString &filter : filters)
        filter = filter.simplified();
    // Compared after both sides are simplified, e.g. "Файлы  JPG" with its doubled blank is
    // expected as "Файлы JPG".
    QCOMPARE(shownFilters, filters);
}

void tst_StandardDialogs::colourDialog()
{
    TColorForm picker;
    QString missing = QStringLiteral("no colour dialog");
    DialogWatcher user([&](QDialog *dialog) {
        // The picker is itself the first modal dialog; clicking "DL" in a queued step opens the
        // colour dialog in a nested event loop, and the picker's reject runs only after the
        // watcher has rejected that dialog and the click has returned.
        if (dialog == &picker) {
            // "Точный подбор цвета", then back without a colour.
            later(dialog, [dialog] {
                dialog->findChild<QToolButton *>(QStringLiteral("DL"))->click();
                dialog->reject();
            });
            return true;
        }
        if (auto *colours = qobject_cast<QColorDialog *>(dialog)) {
            missing = missingRussian(colours, {{"QColorDialog", "Select Color"},
                                               {"QColorDialog", "Hu&e:"},
                                               {"QColorDialog", "&Red:"},
                                               {"QColorDialog", "&Basic colors"},
                                               {"QColorDialog", "&Add to Custom Colors"},
                                               {"QPlatformTheme", "Cancel"}});
            later(colours, [colours] { colours->reject(); });
            return true;
        }
        return false;
    });
    // With both dialogs rejected, no colour comes back.
    QCOMPARE(picker.pickNear(0, QPoint(200, 200)), TColorForm::NoColorPicked);
    QCOMPARE(user.unexpected, QStringList());
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void tst_StandardDialogs::messageBoxes_data()
{
    QTest::addColumn<int>("buttons");
    QTest::newRow("yes, no or cancel") << 3;
    QTest::newRow("yes or no") << 2;
}

void tst_StandardDialogs::messageBoxes()
{
    QFETCH(int, buttons);
    MessageBoxPrompts prompts;
    QString missing = QStringLiteral("no message box");
    DialogWatcher user([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return false;
        // Only the buttons this prompt has: Yes and No, plus Cancel for the three-button row.
        missing = missingRussian(box, MessageBoxButtons.mid(0, buttons));
        // Escape's button stands for the user backing out, so yes/no/cancel must answer Cancel and
        // yes/no must answer false.
        later(box, [box] { box->escapeButton()->click(); });
        return true;
    });
    if (buttons == 3)
        QCOMPARE(prompts.askYesNoCancel(QStringLiteral("Quillmere"),
                                        QStringLiteral("Текущий файл изменен. Сохранить "
                                                       "изменения?")),
                 Prompts::Answer::Cancel);
    else
        QVERIFY(!prompts.askYesNo(QStringLiteral("Quillmere"), Overwrite));
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void tst_StandardDialogs::contextMenuOfTheMemo()
{
    Program program;
    auto *memo = program.form.findChild<QPlainTextEdit *>(QStringLiteral("CSSMemo"));
    QVERIFY(memo);
    // The caller owns the menu returned by createStandardContextMenu; unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
    QStringList items;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            items << plain(action->text()).section(u'\t', 0, 0);
    for (const char *english : {"&Undo", "Cu&t", "&Copy", "&Paste", "Select All"}) {
        const QString russian = plain(QCoreApplication::translate("QWidgetTextControl", english));
        QVERIFY2(hasCyrillic(russian) && items.contains(russian),
                 qPrintable(russian + " not in " + items.join(u'|')));
    }
}

void tst_StandardDialogs::saveAsAsksOnce_data()
{
    QTest::addColumn<bool>("ontoCurrent");
    QTest::addColumn<int>("questions");
    QTest::newRow("onto another existing file") << false << 1;
    QTest::newRow("onto the current file") << true << 0;
}

// The file dialog does not ask about replacing a file: the program does,
// once, and only for a file other than the sheet's own.
void tst_StandardDialogs::saveAsAsksOnce()
{
    QFETCH(bool, ontoCurrent);
    QFETCH(int, questions);
    Program program;
    // The other file's bytes, checked unchanged after the user answers No.
    const QByteArray other = "P {\r\ncolor: red;\r\n}\r\n";
    const QString sheet = program.write(QStringLiteral("sheet.css"), "Body {\r\n}\r\n");
    // On the current-file row the target is the sheet itself, so no replace question is expected.
    const QString target = ontoCurrent ? sheet : program.write(QStringLiteral("other.css"), other);
    QVERIFY(program.form.sheet().OpenSheetFile(sheet));

    QStringList asked;
    DialogWatcher user([&](QDialog *dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            // The name is typed and accept invoked in a queued step, as a user would press the
            // save button, so the program's own question comes after the dialog closes.
            later(files, [files, target] {
                // The user types the name and presses "Сохранить".
                files->setDirectory(QFileInfo(target).absolutePath());
                files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(QFileInfo(target).fileName());
                QMetaObject::invokeMethod(files, "accept");
            });
            return true;
        }
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return false;
        asked << box->text();
        // "No" to the program's question; a question of the file dialog's
        // own gets "Yes", so that the save goes on to the program's.
        const QMessageBox::StandardButton answer =
            box->text() == Overwrite ? QMessageBox::No : QMessageBox::Yes;
        later(box, [box, answer] { box->button(answer)->click(); });
        return true;
    });
    program.form.actions().SaveAs->trigger();
    QCOMPARE(user.unexpected, QStringList());

    // One question onto another file, none onto the sheet's own file.
    QCOMPARE(asked.size(), questions);
    if (questions > 0) {
        QCOMPARE(asked.first(), Overwrite);
        // "No": the other file keeps what it held.
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), other);
    }
    // Either way the window still names the original sheet as its file: after No the save is
    // dropped, and saving onto itself keeps the same name.
    QCOMPARE(program.form.sheet().CurrentFileName(), sheet);
}

QTEST_MAIN(tst_StandardDialogs)
#include "tst_standarddialogs.moc"

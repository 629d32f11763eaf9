/*
 * Tests SheetController, the layer that loads, edits, undoes and saves a style sheet file.
 * Questions and file dialogs go through ScriptedPrompts, which returns queued answers and paths
 * and records each question asked. Settings go to a SettingsStore over an INI file kept in the
 * temporary directory. init builds a fresh directory, settings and controller for every test, and
 * cleanup deletes them. Many checks concern the backup copy next to the opened file: previews
 * write the working sheet over the file, the backup holds the bytes as opened, and closing either
 * keeps the new bytes or puts the backup back.
 */
#include "core/io/sheetfile.h"
#include "core/panel/panelmodel.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm::core;

using Answer = Prompts::Answer;

static QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // Returns an empty array when the file can't be opened, so a missing file reads as empty;
    // tests check for absence with QFile::exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed QVERIFY here returns only from this helper; the failure is recorded but the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

static QByteArray cp1251(const QString &s)
{
    // Encodes the test text as windows-1251 bytes, the encoding the tests use for sheets already
    // on disk.
    QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

// A sheet as the editor writes it, with Cyrillic comments, in Windows-1251.
static const QString kSheet = QStringLiteral(
    "Body {\r\n/* основной текст */\r\ncolor: red;\r\n\r\n}\r\nH1 {\r\nmargin: 0;\r\n\r\n}\r\n");

// A sheet as its author wrote it: a statement first, comments, indentation,
// blank lines, and declarations the panel would write in its own form.
static const QByteArray kAuthored = "@charset \"UTF-8\";\r\n"
                                    "/* Site styles */\r\n"
                                    "\r\n"
                                    "body {\r\n"
                                    "    color: blue;   /* brand */\r\n"
                                    "\r\n"
                                    "    margin: 0;\r\n"
                                    "}\r\n"
                                    "h1 { text-align: center }\r\n";

// A file replaced by a write gets a new inode, even with the same bytes.
static ino_t inodeOf(const QString &path)
{
    struct stat st;
    // Returns 0 when stat fails, so a missing file never matches a recorded inode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class tst_SheetDocument : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newSheet();
    void selectionKeepsTypedLines();
    void closeWithNoPutsBackTheOpenedFile();
    void closeWithYesSaves();
    void closeCancelledKeepsEverything();
    void typedButUnappliedMemoAsks();
    void leftoverBackup_data();
    void leftoverBackup();
    void saveUnnamedSheet();
    void saveAsOverAnotherFile_data();
    void saveAsOverAnotherFile();
    void saveAsSameNameAsksNothing();
    void cancelledOpenDialogKeepsTheSheet_data();
    void cancelledOpenDialogKeepsTheSheet();
    void failedWriteLeavesFilesWhole();
    void encodingsSurviveOpenAndSave_data();
    void encodingsSurviveOpenAndSave();
    void characterOutside1251SwitchesToUtf8();
    void binaryFileIsRefused();
    void missingFileIsReported();
    void lastFileAndStyleReopened();
    void commandLineFileWins();
    void undoRestoresSheetAndSelection();
    void openedSheetStartsWithEmptyHistory();
    void caretRule();
    void saveHomePage();
    void lookingChangesNothing();
    void statementIsShownNeverEdited();

private:
    SheetController *makeController();
    QString path(const QString &name) const { return m_dir->filePath(name); }

    QTemporaryDir *m_dir = nullptr;
    QSettings *m_qsettings = nullptr;
    SettingsStore *m_settings = nullptr;
    // A value member that outlives each test, so init resets it.
    ScriptedPrompts m_prompts;
    SheetController *m_doc = nullptr;
};

void tst_SheetDocument::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Keeping settings inside the temporary directory means no test reads values left by another
    // or by a real session.
    m_qsettings = new QSettings(m_dir->filePath("settings.ini"), QSettings::IniFormat);
    m_settings = new SettingsStore(m_qsettings);
    // Clears the queued answers, paths and recorded questions left by the previous test.
    m_prompts = ScriptedPrompts();
    m_doc = makeController();
}

void tst_SheetDocument::cleanup()
{
    // The controller is deleted first because it was given pointers to the prompts and the
    // settings store.
    delete m_doc;
    delete m_settings;
    delete m_qsettings;
    delete m_dir;
}

SheetController *tst_SheetDocument::makeController()
{
    auto *doc = new SheetController(&m_prompts, m_settings);
    // NewSheet makes the starting sheet with one "Body" style; a second controller built here
    // shares the same prompts and settings.
    doc->NewSheet();
    return doc;
}

void tst_SheetDocument::newSheet()
{
    // An unnamed sheet's title ends with "NoName.css".
    QCOMPARE(m_doc->windowTitle(), QStringLiteral("Quillmere 1.8 - NoName.css"));
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"Body"});
    QCOMPARE(m_doc->SheetLines(), (QStringList{"Body {", "}"}));
    QCOMPARE(m_doc->CurrentStyleIndex(), 0);
    // A history top of 1 means the starting snapshot alone, so neither undo nor redo is possible.
    QCOMPARE(m_doc->history().Top(), 1);
    QVERIFY(!m_doc->canUndo() && !m_doc->canRedo());
    QVERIFY(!m_doc->hasUnsavedChanges());
    QCOMPARE(m_doc->HomePageAddress(), QStringLiteral("about:blank"));
}

void tst_SheetDocument::selectionKeepsTypedLines()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // Lines typed for style 0 go into the table when another style is selected, and style 1's memo
    // then shows its declarations with the blank line from the file.
    m_doc->setMemoLines({"color: blue;"});
    m_doc->selectStyle(1);
    QCOMPARE(m_doc->memoLines(), (QStringList{"margin: 0;", ""}));
    QCOMPARE(m_doc->StyleTable().Declarations(0), QStringList{"color: blue;"});
}

void tst_SheetDocument::closeWithNoPutsBackTheOpenedFile()
{
    const QByteArray original = cp1251(kSheet);
    writeBytes(path("a.css"), original);
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // Loading writes a backup that holds the file's bytes as opened.
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), original);

    m_doc->setMemoLines({"color: blue;"});
    m_doc->takePanelEdit(SheetMark::Modified, true);
    QVERIFY(m_doc->writeWorkingCopy()); // a preview refresh rewrites the file
    QVERIFY(readBytes(path("a.css")) != original);

    // "No" on closing restores the file from the backup and then removes the backup.
    m_prompts.answers = {Answer::No};
    QVERIFY(m_doc->AskSaveChanges());
    QCOMPARE(readBytes(path("a.css")), original);
    QVERIFY(!QFile::exists(BackupCopy(path("a.css"))));
}

void tst_SheetDocument::closeWithYesSaves()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->setMemoLines({"color: blue;"});
    // Applying the memo marks the sheet changed, so closing asks and "Yes" saves the new text.
    m_doc->ApplyPanelChange(true);
    m_prompts.answers = {Answer::Yes};
    QVERIFY(m_doc->AskSaveChanges());
    QVERIFY(readBytes(path("a.css")).contains("color: blue;"));
    QVERIFY(!QFile::exists(BackupCopy(path("a.css"))));
}

void tst_SheetDocument::closeCancelledKeepsEverything()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->setMemoLines({"color: blue;"});
    m_doc->takePanelEdit(SheetMark::Modified, false);
    m_prompts.answers = {Answer::Cancel};
    // Cancel stops the close: the call returns false, CanProceed stays false, and the backup and
    // the typed memo remain.
    QVERIFY(!m_doc->AskSaveChanges());
    QVERIFY(!m_doc->CanProceed());
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), cp1251(kSheet));
    QCOMPARE(m_doc->memoLines(), QStringList{"color: blue;"});
}

void tst_SheetDocument::typedButUnappliedMemoAsks()
{
    // Nothing set the modified flag: the typed memo alone must raise the question.
    m_doc->setMemoLines({"color: green;"});
    QVERIFY(!m_doc->SheetModified());
    m_prompts.answers = {Answer::Cancel};
    QVERIFY(!m_doc->AskSaveChanges());
    // count() counts recorded questions of the given kind; exactly one yes/no/cancel question is
    // expected.
    QCOMPARE(m_prompts.count("yesnocancel"), 1);
    QCOMPARE(m_prompts.asked.first().text,
             QStringLiteral("Текущий файл изменен. Сохранить изменения?"));

    // An unchanged sheet asks nothing.
    SheetController *fresh = makeController();
    m_prompts.asked.clear();
    QVERIFY(fresh->AskSaveChanges());
    QCOMPARE(m_prompts.asked.size(), 0);
    delete fresh;
}

void tst_SheetDocument::leftoverBackup_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("fileAfter");
    const QByteArray work = cp1251("A {\r\nx: 1;\r\n\r\n}\r\n");
    const QByteArray orig = cp1251("A {\r\nx: 0;\r\n\r\n}\r\n");
    // Each row differs in the file's own bytes and in those of a backup left next to it; opening
    // it must first ask about that backup.
    QTest::newRow("yes opens the file as it is") << int(Answer::Yes) << true << work;
    // "No" copies the backup over the file before opening it.
    QTest::newRow("no puts the backup back first") << int(Answer::No) << true << orig;
    // Cancel opens nothing and leaves both the file and the backup as they were.
    QTest::newRow("cancel opens nothing") << int(Answer::Cancel) << false << work;
}

void tst_SheetDocument::leftoverBackup()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QByteArray, fileAfter);
    // The same bytes are built again here because the row passes only the expected result.
    const QByteArray work = cp1251("A {\r\nx: 1;\r\n\r\n}\r\n");
    const QByteArray orig = cp1251("A {\r\nx: 0;\r\n\r\n}\r\n");
    writeBytes(path("a.css"), work);
    writeBytes(BackupCopy(path("a.css")), orig);

    m_prompts.answers = {Answer(answer)};
    QCOMPARE(m_doc->OpenSheetFile(path("a.css")), opened);
    QCOMPARE(m_prompts.asked.first().caption, QStringLiteral("ВНИМАНИЕ!"));
    QVERIFY(m_prompts.asked.first().text.startsWith(
        QStringLiteral("При попытке открытия файла обнаружена его начальная версия. \n")));
    QCOMPARE(readBytes(path("a.css")), fileAfter);
    if (opened) {
        QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
        // The backup now holds the opened file, byte for byte.
        QCOMPARE(readBytes(BackupCopy(path("a.css"))), fileAfter);
        // Nothing changed since opening, so closing goes on without a question, removes the backup
        // and leaves the file as opened.
        QVERIFY(m_doc->AskSaveChanges());
        QVERIFY(!QFile::exists(BackupCopy(path("a.css"))));
        QCOMPARE(readBytes(path("a.css")), fileAfter);
    } else {
        QCOMPARE(readBytes(BackupCopy(path("a.css"))), orig);
        QCOMPARE(m_doc->CurrentFileName(), QString());
    }
}

void tst_SheetDocument::saveUnnamedSheet()
{
    m_doc->setMemoLines({"color: red;"});
    // The queued path answers the save dialog that an unnamed sheet opens.
    m_prompts.paths = {path("new.css")};
    QVERIFY(m_doc->SaveAction());
    QCOMPARE(m_prompts.asked.first().kind, QStringLiteral("save"));
    QCOMPARE(m_prompts.asked.first().caption, QStringLiteral("Сохранить как..."));
    // A new sheet is UTF-8 with a byte-order mark.
    const QByteArray bytes = readBytes(path("new.css"));
    // The typed memo is taken into the sheet when saving, and this body has no blank line before
    // "}".
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "Body {\r\ncolor: red;\r\n}\r\n"));
    // After the save the backup matches the saved file.
    QCOMPARE(readBytes(BackupCopy(path("new.css"))), bytes);
    QCOMPARE(m_doc->windowTitle(),
             QStringLiteral("Quillmere 1.8 - ") + QDir::toNativeSeparators(path("new.css")));
    // A successful save records the file path, the selected style name, the version and the HTML
    // view path in settings.
    QCOMPARE(m_settings->value(SettingsStore::Key::A, "PathToLastFile").toString(),
             path("new.css"));
    QCOMPARE(m_settings->value(SettingsStore::Key::A, "LastNameStyle").toString(),
             QStringLiteral("Body"));
    QCOMPARE(m_settings->value(SettingsStore::Key::A, "Version").toString(), QStringLiteral("1.8"));
    QCOMPARE(m_settings->value(SettingsStore::Key::A, "PathToViewHTML").toString(),
             QStringLiteral("test"));
    QVERIFY(!m_doc->SheetModified());
}

void tst_SheetDocument::saveAsOverAnotherFile_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void tst_SheetDocument::saveAsOverAnotherFile()
{
    QFETCH(bool, replace);
    writeBytes(path("a.css"), cp1251(kSheet));
    writeBytes(path("other.css"), "P {\r\n}\r\n");
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->setMemoLines({"color: blue;"});
    m_doc->ApplyPanelChange(true);
    // The working copy now differs from a.css as opened, so the replace branch can show it was put
    // back.
    m_doc->writeWorkingCopy();

    m_prompts.paths = {path("other.css")};
    m_prompts.answers = {replace ? Answer::Yes : Answer::No};
    // SaveAsAction returns whether it wrote the file, so "No" to replacing returns false.
    QCOMPARE(m_doc->SaveAsAction(), replace);
    QCOMPARE(m_prompts.count("yesno"), 1);
    QCOMPARE(m_prompts.asked.last().text,
             QStringLiteral("Такой файл уже существует.Заменить его?"));
    if (replace) {
        QVERIFY(readBytes(path("other.css")).contains("color: blue;"));
        QCOMPARE(m_doc->CurrentFileName(), path("other.css"));
        // The first file returned to its opened state, without a backup.
        QCOMPARE(readBytes(path("a.css")), cp1251(kSheet));
        QVERIFY(!QFile::exists(BackupCopy(path("a.css"))));
    } else {
        QCOMPARE(readBytes(path("other.css")), QByteArray("P {\r\n}\r\n"));
        QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
        // "No" to the overwrite saved nothing: a close that asked for the
        // save must not go on.
        QVERIFY(!m_doc->CanProceed());
        QCOMPARE(readBytes(BackupCopy(path("a.css"))), cp1251(kSheet));
    }
}

void tst_SheetDocument::saveAsSameNameAsksNothing()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_prompts.paths = {path("a.css")};
    // Choosing the current file's own name skips the overwrite question.
    QVERIFY(m_doc->SaveAsAction());
    QCOMPARE(m_prompts.count("yesno"), 0);
    QCOMPARE(readBytes(path("a.css")), cp1251(kSheet));
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), cp1251(kSheet));
}

void tst_SheetDocument::cancelledOpenDialogKeepsTheSheet_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no to saving") << int(Answer::No);
    QTest::newRow("yes to saving") << int(Answer::Yes);
}

void tst_SheetDocument::cancelledOpenDialogKeepsTheSheet()
{
    QFETCH(int, answer);
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->setMemoLines({"color: blue;"});
    m_doc->takePanelEdit(SheetMark::Modified, true);

    m_prompts.answers = {Answer(answer)};
    m_prompts.paths = {QString()}; // the open dialog is cancelled
    // The save question comes before the open dialog, so the queued answer decides what happens to
    // the changes before the dialog is cancelled.
    m_doc->OpenFileAction();

    QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
    QCOMPARE(m_doc->memoLines(), QStringList{"color: blue;"});
    const QByteArray onDisk = readBytes(path("a.css"));
    if (Answer(answer) == Answer::No) {
        // Not saved behind the user's back; the backup is there again.
        QCOMPARE(onDisk, cp1251(kSheet));
        QVERIFY(m_doc->SheetModified());
    } else {
        QVERIFY(onDisk.contains("color: blue;"));
        QVERIFY(!m_doc->SheetModified());
    }
    // In both branches the backup ends up holding the same bytes as the file on disk.
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), onDisk);
}

void tst_SheetDocument::failedWriteLeavesFilesWhole()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // 200 long lines make the output much larger than the 16-byte limit set below.
    m_doc->setMemoLines(QStringList(200, QStringLiteral("color: blue; /* a long line */")));
    m_doc->ApplyPanelChange(true);

    // A file size limit makes every write fail, also for root, who passes
    // permission checks.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_prompts.asked.clear();
    const bool saved = m_doc->SaveAction();
    // The old limit is restored right away so that the checks and reads that follow are not
    // limited.
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!saved);
    QCOMPARE(m_prompts.count("inform"), 1);
    QVERIFY(m_prompts.asked.first().text.contains(QStringLiteral("Изменения не сохранены")));
    // A failed write leaves both the file and its backup with the bytes as opened.
    QCOMPARE(readBytes(path("a.css")), cp1251(kSheet));
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), cp1251(kSheet));
    // The failed save leaves the changes counted as unsaved.
    QVERIFY(m_doc->hasUnsavedChanges());

    // Asked on close, "Yes" whose save fails does not let the close go on.
    setrlimit(RLIMIT_FSIZE, &small);
    m_prompts.answers = {Answer::Yes};
    const bool proceed = m_doc->AskSaveChanges();
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!proceed);
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), cp1251(kSheet));

    // A refresh whose write fails says so once in a box, then in the status
    // bar only while it goes on failing.
    QSignalSpy status(m_doc, &SheetController::statusMessage);
    m_prompts.asked.clear();
    setrlimit(RLIMIT_FSIZE, &small);
    const bool first = m_doc->writeWorkingCopy();
    const bool second = m_doc->writeWorkingCopy();
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!first && !second);
    QCOMPARE(m_prompts.count("inform"), 1);
    // Two failing refreshes give one box and two status messages, one for each attempt.
    QCOMPARE(status.count(), 2);
    QCOMPARE(readBytes(path("a.css")), cp1251(kSheet));

    if (geteuid() != 0) {
        // A read-only folder, for a user who is not root.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!m_doc->SaveAction());
        // Write permission is given back so the temporary directory can be removed in cleanup.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readBytes(path("a.css")), cp1251(kSheet));
    }
}

void tst_SheetDocument::encodingsSurviveOpenAndSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    // The rows cover windows-1251 with CR LF, UTF-8 with LF, and UTF-8 with a byte-order mark and
    // CR LF.
    QTest::newRow("windows-1251, CR LF")
        << cp1251(kSheet) << int(TextFormat::Encoding::Windows1251);
    QString lf = kSheet;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTest::newRow("utf-8, LF") << lf.toUtf8() << int(TextFormat::Encoding::Utf8);
    QTest::newRow("utf-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBF") + kSheet.toUtf8() << int(TextFormat::Encoding::Utf8);
}

void tst_SheetDocument::encodingsSurviveOpenAndSave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    writeBytes(path("a.css"), bytes);
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // The encoding is detected from the bytes on load.
    QCOMPARE(int(m_doc->fileFormat().encoding), encoding);
    QVERIFY(m_doc->StyleTable().Declarations(0).contains(QStringLiteral("/* основной текст */")));
    QVERIFY(m_doc->SaveAction());
    // Saving an unchanged sheet must give back the exact bytes, including line endings and any
    // byte-order mark.
    QCOMPARE(readBytes(path("a.css")), bytes);
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), bytes);
}

void tst_SheetDocument::characterOutside1251SwitchesToUtf8()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    QSignalSpy status(m_doc, &SheetController::statusMessage);
    // The arrow and the CJK character have no windows-1251 form, so the save must switch to UTF-8.
    m_doc->setMemoLines(
        {QStringLiteral("/* основной текст */"), QStringLiteral("content: \"→ 中\";")});
    QVERIFY(m_doc->SaveAction());
    // The switch is reported once in the status bar.
    QCOMPARE(status.count(), 1);
    const QByteArray bytes = readBytes(path("a.css"));
    QVERIFY(bytes.contains(QStringLiteral("content: \"→ 中\";").toUtf8()));
    // The Cyrillic text already in the sheet is also written as UTF-8 after the switch.
    QVERIFY(bytes.contains(QStringLiteral("основной текст").toUtf8()));
    QCOMPARE(int(m_doc->fileFormat().encoding), int(TextFormat::Encoding::Utf8));
}

void tst_SheetDocument::binaryFileIsRefused()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // The length is passed because the literal holds zero bytes, which would otherwise end it
    // early.
    writeBytes(path("pic.css"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    QVERIFY(!m_doc->OpenSheetFile(path("pic.css")));
    QCOMPARE(m_prompts.count("inform"), 1);
    // A refused file gets no backup, and the sheet already open, with its two styles, stays
    // loaded.
    QVERIFY(!QFile::exists(BackupCopy(path("pic.css"))));
    QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
    QCOMPARE(m_doc->StyleTable().Count(), 2);

    // Zero bytes at the very end are padding, not a sign of a binary file.
    writeBytes(path("pad.css"), QByteArray("A {\r\n}\r\n\0\0", 10));
    QVERIFY(m_doc->OpenSheetFile(path("pad.css")));
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"A"});
}

void tst_SheetDocument::missingFileIsReported()
{
    // A missing file is reported in one box and the starting "Body" sheet stays.
    QVERIFY(!m_doc->OpenSheetFile(path("nothing.css")));
    QCOMPARE(m_prompts.count("inform"), 1);
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"Body"});
}

void tst_SheetDocument::lastFileAndStyleReopened()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    m_settings->setValue(SettingsStore::Key::A, "PathToLastFile", path("a.css"));
    m_settings->setValue(SettingsStore::Key::A, "LastNameStyle", "H1");
    // An empty list means no command-line file, so the stored path opens and the stored name "H1"
    // selects index 1.
    m_doc->OpenLastFileCSS({});
    QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
    QCOMPARE(m_doc->selectedIndex(), 1);
    QCOMPARE(m_doc->CurrentStyleIndex(), 1);

    // A style that no longer exists leaves the first one selected; the case matters.
    SheetController *other = makeController();
    // "h1" does not match the style "H1", so the first style stays selected.
    m_settings->setValue(SettingsStore::Key::A, "LastNameStyle", "h1");
    other->OpenLastFileCSS({});
    QCOMPARE(other->selectedIndex(), 0);
    delete other;
}

void tst_SheetDocument::commandLineFileWins()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    writeBytes(path("b.css"), "P {\r\n}\r\nH1 {\r\n}\r\n");
    m_settings->setValue(SettingsStore::Key::A, "PathToLastFile", path("a.css"));
    m_settings->setValue(SettingsStore::Key::A, "LastNameStyle", "H1");
    // The command-line file replaces the stored path; the stored "H1" is found at index 1 in b.css
    // as well.
    m_doc->OpenLastFileCSS({path("b.css")});
    QCOMPARE(m_doc->CurrentFileName(), path("b.css"));
    QCOMPARE(m_doc->selectedIndex(), 1); // the stored style name still applies
}

void tst_SheetDocument::undoRestoresSheetAndSelection()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->setMemoLines({"color: blue;"});
    // The first edit stores a snapshot, so undo becomes possible.
    m_doc->takePanelEdit(SheetMark::Modified, true);
    QVERIFY(m_doc->canUndo());
    m_doc->selectStyle(1);
    m_doc->setMemoLines({"margin: 5px;"});
    m_doc->ApplyPanelChange(true);
    // Top 3 counts the opening snapshot and one snapshot for each of the two edits.
    QCOMPARE(m_doc->history().Top(), 3);

    m_doc->BackEditExecute();
    // The style selected when that snapshot was stored, not the one selected now.
    QCOMPARE(m_doc->selectedIndex(), 0);
    // Read back from the snapshot's text: the body ends on a line of its own.
    QCOMPARE(m_doc->StyleTable().Declarations(0), (QStringList{"color: blue;", ""}));
    QCOMPARE(m_doc->StyleTable().Declarations(1), (QStringList{"margin: 0;", ""}));
    QVERIFY(m_doc->SheetModified()); // undo marks nothing saved or unsaved
    // A second undo reaches the opening snapshot, so nothing is left to undo.
    m_doc->BackEditExecute();
    QCOMPARE(m_doc->selectedIndex(), 0);
    QVERIFY(!m_doc->canUndo());
    // Two redos return to the latest snapshot, with style 1 holding "margin: 5px;".
    m_doc->ForeEditExecute();
    m_doc->ForeEditExecute();
    QCOMPARE(m_doc->StyleTable().Declarations(1), (QStringList{"margin: 5px;", ""}));
    QVERIFY(!m_doc->canRedo());
}

void tst_SheetDocument::openedSheetStartsWithEmptyHistory()
{
    m_doc->setMemoLines({"a: 1;"});
    m_doc->ApplyPanelChange(true);
    QVERIFY(m_doc->canUndo());
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // Loading a file drops the earlier history and starts again from one snapshot; NewSheet does
    // the same.
    QCOMPARE(m_doc->history().Top(), 1);
    QVERIFY(!m_doc->canUndo() && !m_doc->canRedo());
    m_doc->NewSheet();
    QCOMPARE(m_doc->history().Top(), 1);
}

void tst_SheetDocument::caretRule()
{
    writeBytes(path("a.css"), cp1251(kSheet));
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    m_doc->selectStyle(1);
    const QString text = m_doc->SheetLines().join(u'\n');
    // open is the offset of the "{" after "H1": the offset of "H1 {" plus 3; close is the sheet's
    // last "}", which ends H1's body.
    const int open = int(text.indexOf(QStringLiteral("H1 {"))) + 3;
    const int close = int(text.lastIndexOf(u'}'));
    // A caret inside the selected style's body is kept; a caret anywhere else moves just past that
    // style's closing "}".
    QCOMPARE(m_doc->caretAfterShow(open + 2), open + 2); // inside: kept
    QCOMPARE(m_doc->caretAfterShow(2), close + 1);       // elsewhere: after the "}"
    QCOMPARE(m_doc->styleAtOffset(open + 2), 1);
    QCOMPARE(m_doc->styleAtOffset(int(text.indexOf(QStringLiteral("color")))), 0);
    QCOMPARE(m_doc->styleAtOffset(2), 0);        // on the first selector line
    QCOMPARE(m_doc->styleAtOffset(open - 2), 1); // on the second one
}

void tst_SheetDocument::saveHomePage()
{
    // "No" changes nothing.
    m_prompts.answers = {Answer::No};
    // Answering "No" returns false and adds no style.
    QVERIFY(!m_doc->SaveHomePage(QStringLiteral("about:blank")));
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"Body"});

    // Created first in the list and selected; the sheet is marked changed.
    m_prompts.answers = {Answer::Yes};
    // Braces inside the address are stored as they stand.
    QVERIFY(m_doc->SaveHomePage(QStringLiteral("file:///site/a{b}.html")));
    QCOMPARE(m_prompts.asked.last().caption, QStringLiteral("LINK_HTML"));
    QCOMPARE(m_prompts.asked.last().text, QStringLiteral("Сохранить путь к HTML в CSS?"));
    QCOMPARE(m_doc->StyleTable().allNames(), (QStringList{"LINK_HTML", "Body"}));
    QCOMPARE(m_doc->selectedIndex(), 0);
    QVERIFY(m_doc->SheetModified());
    // The new style puts the address as its single declaration line, ending in ";".
    QCOMPARE(m_doc->SheetLines().mid(0, 3),
             (QStringList{"LINK_HTML {", "LINK_HTML=file:///site/a{b}.html;", "}"}));
    QVERIFY(m_doc->isTextOnly(0));
    QVERIFY(m_doc->canUndo());

    // A style of that name in another letter case is updated in place, without ";".
    HMassiv t = m_doc->StyleTable();
    t.styles[0].name = QStringLiteral("link_html");
    m_doc->replaceTable(t, 1);
    m_doc->ListTagClick();
    m_prompts.answers = {Answer::Yes};
    QVERIFY(m_doc->SaveHomePage(QStringLiteral("about:blank")));
    QCOMPARE(m_doc->StyleTable().allNames(), (QStringList{"link_html", "Body"}));
    QCOMPARE(m_doc->StyleTable().Declarations(0), QStringList{"LINK_HTML=about:blank"});
    QCOMPARE(m_doc->selectedIndex(), 0);
}

// Selecting styles, refreshing and showing the sheet change nothing: no
// write, no history step, no question. The first change lays out that style
// alone; undo brings back the text as opened, which the next refresh writes.
void tst_SheetDocument::lookingChangesNothing()
{
    PanelModel panel;
    // A controller with a PanelModel is built here, so m_doc is not used in this test.
    SheetController doc(&m_prompts, m_settings, &panel);
    doc.NewSheet();
    QSignalSpy shown(&doc, &SheetController::memoChanged);
    writeBytes(path("a.css"), kAuthored);
    QVERIFY(doc.LoadSheetFile(path("a.css")));
    // The inode is recorded to tell whether any later write replaced the file.
    const ino_t inode = inodeOf(path("a.css"));
    // The statement is listed as a style named by its whole text, and names keep their case from
    // the file.
    QCOMPARE(doc.StyleTable().allNames(), (QStringList{"@charset \"UTF-8\";", "body", "h1"}));
    // Each pass selects a style, writes a preview and rebuilds the sheet view; index 1 comes twice
    // so the loop ends on "body".
    for (int i : {0, 1, 2, 1}) {
        doc.selectStyle(i);
        QVERIFY(doc.writeWorkingCopy()); // a preview refresh
        doc.RebuildSheet();              // the sheet view
    }
    // The memo shows the style as it stands in the file; the panel's form of
    // it is kept for the first change.
    QCOMPARE(shown.last().first().toStringList(),
             (QStringList{"color: blue;   /* brand */", "margin: 0;", ""}));
    QCOMPARE(doc.memoLines(), shown.last().first().toStringList());
    // The panel's form of the style differs from the text shown in the memo.
    QVERIFY(doc.memoForPanel() != doc.memoLines());
    // The panel writing out what it took is no change either.
    doc.setMemoLines(doc.memoForPanel());
    doc.ApplyPanelChange(true);
    QVERIFY(doc.writeWorkingCopy());
    // The same inode and the same bytes show that no write happened.
    QCOMPARE(inodeOf(path("a.css")), inode);
    QCOMPARE(readBytes(path("a.css")), kAuthored);
    QVERIFY(!doc.SheetModified() && !doc.canUndo() && !doc.hasUnsavedChanges());

    // A change lays out that style where it stood; the rest stays as read.
    doc.setMemoLines(QStringList(doc.memoForPanel()) << QStringLiteral("  font-style: italic;"));
    doc.takePanelEdit(SheetMark::Modified, true);
    QVERIFY(doc.canUndo());
    QVERIFY(doc.writeWorkingCopy());
    const QByteArray changed = readBytes(path("a.css"));
    // Everything before body's opening line stays byte for byte.
    QVERIFY2(changed.startsWith("@charset \"UTF-8\";\r\n/* Site styles */\r\n\r\nbody {\r\n"),
             changed.constData());
    // The check ignores case, so it does not depend on the case of the panel's form.
    QVERIFY(changed.toLower().contains("font-style: italic;"));
    // The "h1" rule after the changed style keeps its one-line form.
    QVERIFY(changed.endsWith("\r\n}\r\nh1 { text-align: center }\r\n"));

    // Undo back to the start: the text as opened, which the next refresh
    // puts back.
    while (doc.canUndo())
        doc.BackEditExecute();
    QVERIFY(doc.writeWorkingCopy());
    // After undoing everything, the refresh writes back the bytes as opened.
    QCOMPARE(readBytes(path("a.css")), kAuthored);
    QVERIFY(doc.SheetModified()); // undo marks nothing saved or unsaved
    m_prompts.answers = {Answer::No};
    // "No" puts back the backup, which holds the same authored bytes.
    QVERIFY(doc.AskSaveChanges());
    QCOMPARE(readBytes(path("a.css")), kAuthored);
}

void tst_SheetDocument::statementIsShownNeverEdited()
{
    writeBytes(path("a.css"), kAuthored);
    QVERIFY(m_doc->LoadSheetFile(path("a.css")));
    // The spy records each read-only state sent to the memo.
    QSignalSpy readOnly(m_doc, &SheetController::memoReadOnly);
    m_doc->selectStyle(0);
    QVERIFY(m_doc->isStatement(0) && m_doc->isTextOnly(0) && !m_doc->isStatement(1));
    // Selecting the statement makes the memo read-only and shows the statement's single line.
    QCOMPARE(readOnly.last().first().toBool(), true);
    QCOMPARE(m_doc->memoLines(), QStringList{"@charset \"UTF-8\";"});
    // Whatever reaches the memo does not reach the statement.
    m_doc->setMemoLines({"@charset \"windows-1251\";"});
    m_doc->selectStyle(1);
    QCOMPARE(readOnly.last().first().toBool(), false);
    // The statement still holds its own text after a text-only edit was typed while it was
    // selected.
    QCOMPARE(m_doc->SheetLines().first(), QStringLiteral("@charset \"UTF-8\";"));
    QVERIFY(!m_doc->hasUnsavedChanges());
    QVERIFY(!m_doc->canUndo());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(tst_SheetDocument)
#include "tst_sheetdocument.moc"

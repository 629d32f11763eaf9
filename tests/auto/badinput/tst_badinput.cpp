// Bad input through the document and the batch modes of the real program:
// each case ends in a clear message or in a sheet that opened whole, and
// never loses what was on disk or in the editor.
//
// CI runs as root, who passes permission checks. The cases about rights then
// act as the unprivileged user "nobody": the test process changes only its
// effective ids around the step under test, and a child process drops its
// ids before it starts.
#include "badinputhelpers.h"
#include "core/batch/normalize.h"
#include "core/io/sheetfile.h"
#include "core/panel/panelmodel.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

using namespace badinput;

bool setMode(const QString &path, QFile::Permissions p)
{
    return QFile::setPermissions(path, p);
}

const QFile::Permissions ReadOnlyDir = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
const QFile::Permissions OpenDir =
    ReadOnlyDir | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// A sheet in the editor's layout, of about `bytes` bytes, with a marker
// comment in the middle that must survive.
QByteArray largeSheet(qsizetype bytes, int *styles)
{
    QByteArray out;
    out.reserve(bytes + 256);
    int i = 0;
    while (out.size() < bytes) {
        if (i == 1000)
            out += "/* середина листа */\r\n";
        out += QStringLiteral(".rule%1, #id%1 > p {\r\ncolor: #%2;\r\nmargin: %3px 2px;\r\n"
                              "/* примечание %1 */\r\n}\r\n")
                   .arg(i)
                   .arg(i * 2654435761u % 0xFFFFFF, 6, 16, QLatin1Char('0'))
                   .arg(i % 50)
                   .toUtf8();
        ++i;
    }
    *styles = i;
    return out;
}

// Many rules on one line of about `bytes` bytes.
QByteArray oneLongLine(qsizetype bytes, int *styles)
{
    QByteArray out;
    out.reserve(bytes + 64);
    int i = 0;
    while (out.size() < bytes)
        out += ".a" + QByteArray::number(i++) + "{color:red;margin:0 auto}";
    *styles = i;
    return out;
}

struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

enum class Child
{
    AsIs,
    Nobody,
    SmallFileLimit
};

Run quillmere(const QStringList &args, Child child = Child::AsIs)
{
    QProcess p;
    p.setProgram(QStringLiteral(QM_PROGRAM));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([child] {
        if (child == Child::Nobody && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
                _exit(99);
        } else if (child == Child::SmallFileLimit) {
            // A full disk as seen by the writer: writes beyond 4 KB fail.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit r;
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &r);
        }
    });
    p.start();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

class tst_BadInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void oddSheetsOpenWhole_data();
    void oddSheetsOpenWhole();
    void unreadableFileIsReported();
    void readOnlyFolderKeepsTheFileAndTheEdits();
    void fullDiskKeepsTheFileAndTheEdits();
    void sheetDeletedWhileOpen();
    void folderDeletedWhileOpen();

    void batch_data();
    void batch();

private:
    SheetController *makeController();
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A folder on a file system of 64 KB, private to this process, or empty
    // when one cannot be mounted here.
    QString m_smallDisk;
    QString m_noSmallDiskReason;
    QTemporaryDir m_smallDiskMountPoint;

    QTemporaryDir *m_dir = nullptr;
    QSettings *m_qsettings = nullptr;
    SettingsStore *m_settings = nullptr;
    ScriptedPrompts m_prompts;
    PanelModel *m_panel = nullptr;
    SheetController *m_doc = nullptr;
};

void tst_BadInput::initTestCase()
{
    // A full disk for real needs a small file system of our own.
    m_noSmallDiskReason = mountSmallDisk(m_smallDiskMountPoint.path());
    if (m_noSmallDiskReason.isEmpty())
        m_smallDisk = m_smallDiskMountPoint.path();
}

void tst_BadInput::cleanupTestCase()
{
    if (!m_smallDisk.isEmpty())
        unmountSmallDisk(m_smallDisk);
}

SheetController *tst_BadInput::makeController()
{
    auto *doc = new SheetController(&m_prompts, m_settings, m_panel);
    doc->NewSheet();
    return doc;
}

void tst_BadInput::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Other users may pass through, as through any home folder.
    QVERIFY(setMode(m_dir->path(), OpenDir));
    m_qsettings = new QSettings(path("settings.ini"), QSettings::IniFormat);
    m_settings = new SettingsStore(m_qsettings);
    m_prompts = ScriptedPrompts();
    m_panel = new PanelModel;
    m_doc = makeController();
}

void tst_BadInput::cleanup()
{
    delete m_doc;
    delete m_panel;
    delete m_settings;
    delete m_qsettings;
    // Folders made read-only must be writable again to be removed.
    for (const QString &d : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        setMode(path(d), OpenDir);
    delete m_dir;
    for (const QString &f : QDir(m_smallDisk).entryList(QDir::Files))
        QFile::remove(m_smallDisk + u'/' + f);
}

void tst_BadInput::oddSheetsOpenWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("styles");
    QTest::addColumn<QByteArray>("mustKeep");

    int n = 0;
    QTest::newRow("zero bytes") << QByteArray() << 0 << QByteArray();
    const QByteArray big = largeSheet(20 * 1024 * 1024, &n);
    QTest::newRow("20 MB sheet") << big << n << QByteArray("/* середина листа */");
    const QByteArray line = oneLongLine(5 * 1024 * 1024, &n);
    QTest::newRow("one 5 MB line") << line << n << QByteArray(".a100000{");
    QTest::newRow("one 5 MB declaration") << "Body { background-image: url(data:image/png;base64," +
                                                 QByteArray(5 << 20, 'A') + "); color: red }"
                                          << 1 << QByteArray("AAAA);");
}

void tst_BadInput::oddSheetsOpenWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, styles);
    QFETCH(QByteArray, mustKeep);
    QVERIFY(writeBytes(path("odd.css"), bytes));

    QVERIFY(m_doc->OpenSheetFile(path("odd.css")));
    QCOMPARE(m_prompts.count("inform"), 0);
    QCOMPARE(m_doc->StyleTable().Count(), styles);
    QCOMPARE(readBytes(BackupCopy(path("odd.css"))), bytes);

    // Saved and opened again: every style is there.
    const QStringList names = m_doc->StyleTable().allNames();
    QVERIFY(m_doc->SaveAction());
    const QByteArray saved = readBytes(path("odd.css"));
    QVERIFY(saved.contains(mustKeep));
    QVERIFY(m_doc->AskSaveChanges());
    QVERIFY(m_doc->OpenSheetFile(path("odd.css")));
    QCOMPARE(m_doc->StyleTable().allNames(), names);
    QCOMPARE(m_prompts.count("inform"), 0);
    QCOMPARE(m_prompts.count("yesnocancel"), 0);
}

void tst_BadInput::unreadableFileIsReported()
{
    const QByteArray sheet("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(path("a.css"), sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    QVERIFY(writeBytes(path("locked.css"), "Body { }"));
    QVERIFY(setMode(path("locked.css"), QFile::WriteOwner));

    bool opened;
    {
        AsOtherUser other;
        opened = m_doc->OpenSheetFile(path("locked.css"));
    }
    QVERIFY(!opened);
    QCOMPARE(m_prompts.count("inform"), 1);
    QVERIFY2(m_prompts.asked.last().text.contains(QStringLiteral("Не удалось прочитать файл")) &&
                 m_prompts.asked.last().text.contains(QStringLiteral("locked.css")),
             qPrintable(m_prompts.asked.last().text));
    // The open sheet stays as it was, and nothing was made beside the file.
    QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"P"});
    QVERIFY(!QFile::exists(BackupCopy(path("locked.css"))));
}

void tst_BadInput::readOnlyFolderKeepsTheFileAndTheEdits()
{
    QVERIFY(QDir(m_dir->path()).mkdir("ro"));
    QVERIFY(QDir(m_dir->path()).mkdir("rw"));
    const QByteArray sheet("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(path("ro/a.css"), sheet));
    QVERIFY(setMode(path("ro"), ReadOnlyDir));
    QVERIFY(setMode(path("rw"), OpenDir));

    AsOtherUser other;

    // The file is not this user's to write: it opens read-only, says why,
    // and gets no backup copy.
    QVERIFY(m_doc->OpenSheetFile(path("ro/a.css")));
    QCOMPARE(m_prompts.count("inform"), 0);
    QVERIFY(m_doc->isReadOnly());
    QVERIFY2(m_doc->windowTitle().contains(QStringLiteral("только чтение: нет прав на запись")),
             qPrintable(m_doc->windowTitle()));
    QVERIFY(m_doc->backupPath().isEmpty());
    QVERIFY(!QFile::exists(BackupCopy(path("ro/a.css"))));

    m_doc->setMemoLines({"color: blue;"});
    m_doc->ApplyPanelChange(true);
    // The preview refresh does not write over the file, and says so.
    QSignalSpy status(m_doc, &SheetController::statusMessage);
    QVERIFY(m_doc->writeWorkingCopy());
    QCOMPARE(readBytes(path("ro/a.css")), sheet);
    QVERIFY(!status.isEmpty() && status.last().first().toString().contains(
                                     QStringLiteral("не показываются в окне просмотра")));

    // Save asks for another name; given none, nothing is written.
    QVERIFY(!m_doc->SaveAction());
    QCOMPARE(m_prompts.count("save"), 1);
    QCOMPARE(readBytes(path("ro/a.css")), sheet);
    QVERIFY(m_doc->hasUnsavedChanges());

    // Closing with "Yes" is refused while no file takes the save; the edits
    // are still there to be saved elsewhere.
    m_prompts.answers = {Answer::Yes};
    QVERIFY(!m_doc->AskSaveChanges());
    m_prompts.paths = {path("rw/a.css")};
    QVERIFY(m_doc->SaveAsAction());
    QVERIFY(readBytes(path("rw/a.css")).toLower().contains("blue"));
    QCOMPARE(readBytes(path("ro/a.css")), sheet);
    QVERIFY(!m_doc->isReadOnly());
    QVERIFY(m_doc->AskSaveChanges());
}

void tst_BadInput::fullDiskKeepsTheFileAndTheEdits()
{
    if (m_smallDisk.isEmpty())
        QSKIP(qPrintable(m_noSmallDiskReason));
    const QString file = m_smallDisk + QStringLiteral("/a.css");
    const QByteArray sheet("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(file, sheet));
    QVERIFY(m_doc->OpenSheetFile(file));
    QCOMPARE(m_prompts.count("inform"), 0);

    // Far more than the 64 KB the disk holds.
    m_doc->setMemoLines(QStringList(4000, QStringLiteral("/* a comment that fills the disk */")));
    m_doc->ApplyPanelChange(true);

    // The refresh says so in the status bar, and once in a box.
    QSignalSpy status(m_doc, &SheetController::statusMessage);
    QVERIFY(!m_doc->writeWorkingCopy());
    QVERIFY(!m_doc->writeWorkingCopy());
    QCOMPARE(status.size(), 2);
    QCOMPARE(m_prompts.count("inform"), 1);
    QCOMPARE(readBytes(file), sheet);

    QVERIFY(!m_doc->SaveAction());
    QCOMPARE(m_prompts.count("inform"), 2);
    QVERIFY(m_prompts.asked.last().text.contains(QStringLiteral("Изменения не сохранены")));
    QCOMPARE(readBytes(file), sheet);
    QCOMPARE(readBytes(BackupCopy(file)), sheet);
    // Nothing of the failed writes is left to fill the disk.
    QCOMPARE(QDir(m_smallDisk).entryList(QDir::Files).size(), 2);

    m_prompts.answers = {Answer::Yes};
    QVERIFY(!m_doc->AskSaveChanges());
    m_prompts.paths = {path("elsewhere.css")};
    QVERIFY(m_doc->SaveAsAction());
    QVERIFY(readBytes(path("elsewhere.css")).contains("fills the disk"));
    // Leaving the full disk put the opened state back there.
    QCOMPARE(readBytes(file), sheet);
}

void tst_BadInput::sheetDeletedWhileOpen()
{
    const QByteArray sheet("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(path("a.css"), sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    QVERIFY(QFile::remove(path("a.css")));
    QVERIFY(QFile::remove(BackupCopy(path("a.css"))));

    m_doc->setMemoLines({"color: blue;"});
    m_doc->ApplyPanelChange(true);
    // The refresh writes only over a file that exists.
    QVERIFY(m_doc->writeWorkingCopy());
    QVERIFY(!QFile::exists(path("a.css")));

    // Gone since it was opened: saving asks first, naming the file.
    m_prompts.outsideAnswers = {Prompts::OutsideChoice::KeepMine};
    QVERIFY(m_doc->SaveAction());
    QCOMPARE(m_prompts.count("outside"), 1);
    QVERIFY(m_prompts.asked.last().text.contains(QStringLiteral("удалён или переименован")) &&
            m_prompts.asked.last().text.contains(path("a.css")));
    QCOMPARE(m_prompts.count("inform"), 0);
    QVERIFY(readBytes(path("a.css")).toLower().contains("blue"));
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), readBytes(path("a.css")));
}

void tst_BadInput::folderDeletedWhileOpen()
{
    QVERIFY(QDir(m_dir->path()).mkdir("site"));
    const QByteArray sheet("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(path("site/a.css"), sheet));
    QVERIFY(m_doc->OpenSheetFile(path("site/a.css")));
    QVERIFY(QDir(path("site")).removeRecursively());

    m_doc->setMemoLines({"color: blue;"});
    m_doc->ApplyPanelChange(true);
    QVERIFY(m_doc->writeWorkingCopy());

    m_prompts.outsideAnswers = {Prompts::OutsideChoice::KeepMine};
    QVERIFY(!m_doc->SaveAction());
    QCOMPARE(m_prompts.count("inform"), 1);
    QVERIFY(m_prompts.asked.last().text.contains(QStringLiteral("Изменения не сохранены")));
    QVERIFY(m_doc->hasUnsavedChanges());

    // Not saving cannot put the opened state back into a folder that is
    // gone: that is said, with where the backup stood, and the user may stay
    // with the edits (or leave all the same).
    m_prompts.answers = {Answer::No, Answer::No};
    m_prompts.outsideAnswers = {Prompts::OutsideChoice::KeepMine};
    QVERIFY(!m_doc->AskSaveChanges());
    QCOMPARE(m_prompts.count("yesno"), 1);
    QVERIFY2(m_prompts.asked.last().text.contains(QStringLiteral("Всё равно закрыть")) &&
                 m_prompts.asked.last().text.contains(QStringLiteral("Не удалось записать файл")),
             qPrintable(m_prompts.asked.last().text));
    QVERIFY(m_doc->hasUnsavedChanges());
    // Saved elsewhere, the gone file is left gone.
    m_prompts.paths = {path("rescued.css")};
    m_prompts.outsideAnswers = {Prompts::OutsideChoice::TakeDisk};
    QVERIFY(m_doc->SaveAsAction());
    QVERIFY(!QFile::exists(path("site/a.css")));
    QVERIFY(readBytes(path("rescued.css")).toLower().contains("blue"));
    QVERIFY(m_doc->AskSaveChanges());
}

void tst_BadInput::batch_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args"); // IN and OUT stand for the files
    QTest::addColumn<int>("child");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("errorHas");

    const int asIs = int(Child::AsIs), nobody = int(Child::Nobody),
              limit = int(Child::SmallFileLimit);
    QTest::newRow("zero bytes listed")
        << "empty" << QStringList{"--list", "IN"} << asIs << 0 << QByteArray();
    QTest::newRow("zero bytes normalized")
        << "empty" << QStringList{"--normalize", "IN", "-o", "OUT"} << asIs << 0 << QByteArray();
    QTest::newRow("20 MB sheet") << "big" << QStringList{"--normalize", "IN", "-o", "OUT"} << asIs
                                 << 0 << QByteArray();
    QTest::newRow("one 5 MB line")
        << "line" << QStringList{"--list", "IN"} << asIs << 0 << QByteArray();
    QTest::newRow("folder for a sheet")
        << "folder" << QStringList{"--list", "IN"} << asIs << 1 << QByteArray("Это папка");
    QTest::newRow("no read rights") << "locked" << QStringList{"--list", "IN"} << nobody << 1
                                    << QByteArray("Не удалось прочитать файл");
    QTest::newRow("output into a read-only folder")
        << "readonly" << QStringList{"--normalize", "IN", "-o", "OUT"} << nobody << 1
        << QByteArray("Не удалось записать файл");
    QTest::newRow("output past the file size limit")
        << "big" << QStringList{"--normalize", "IN", "-o", "OUT"} << limit << 1
        << QByteArray("Не удалось записать файл");
    QTest::newRow("output onto a full disk")
        << "fulldisk" << QStringList{"--normalize", "IN", "-o", "OUT"} << asIs << 1
        << QByteArray("Не удалось записать файл");
}

void tst_BadInput::batch()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, args);
    QFETCH(int, child);
    QFETCH(int, code);
    QFETCH(QByteArray, errorHas);

    QString in = path("in.css");
    QString out = path("out.css");
    int styles = 1;
    const QByteArray old("/* the output file as it was */\r\n");
    if (setup == "empty") {
        styles = 0;
        QVERIFY(writeBytes(in, QByteArray()));
    } else if (setup == "big") {
        QVERIFY(writeBytes(in, largeSheet(20 * 1024 * 1024, &styles)));
    } else if (setup == "line") {
        QVERIFY(writeBytes(in, oneLongLine(5 * 1024 * 1024, &styles)));
    } else if (setup == "folder") {
        in = path("folder.css");
        QVERIFY(QDir(m_dir->path()).mkdir("folder.css"));
    } else {
        QVERIFY(writeBytes(in, largeSheet(64 * 1024, &styles)));
        if (setup == "locked") {
            QVERIFY(setMode(in, QFile::WriteOwner));
        } else if (setup == "readonly") {
            QVERIFY(QDir(m_dir->path()).mkdir("ro"));
            out = path("ro/out.css");
            QVERIFY(writeBytes(out, old));
            QVERIFY(setMode(path("ro"), ReadOnlyDir));
        } else if (setup == "fulldisk") {
            if (m_smallDisk.isEmpty())
                QSKIP(qPrintable(m_noSmallDiskReason));
            out = m_smallDisk + QStringLiteral("/out.css");
        }
    }
    if (args.contains("OUT") && setup != "readonly")
        QVERIFY(writeBytes(out, old));
    args.replaceInStrings(QRegularExpression("^IN$"), in);
    args.replaceInStrings(QRegularExpression("^OUT$"), out);

    const Run r = quillmere(args, Child(child));
    QVERIFY2(r.code == code, r.err.constData());
    QVERIFY2(r.err.contains(errorHas), r.err.constData());
    if (code != 0) {
        // A clear message naming the file, and the old output left whole.
        QVERIFY2(r.err.startsWith("quillmere: "), r.err.constData());
        if (args.contains(out))
            QCOMPARE(readBytes(out), old);
        QVERIFY(QDir(QFileInfo(out).absolutePath()).entryList({"*.css.*"}, QDir::Files).isEmpty());
        return;
    }
    if (args.first() == "--list")
        QCOMPARE(int(r.out.count('\n')), styles);
    else
        QCOMPARE(quillmere({"--list", out}).out.count('\n'), styles);
}

QTEST_GUILESS_MAIN(tst_BadInput)
#include "tst_badinput.moc"

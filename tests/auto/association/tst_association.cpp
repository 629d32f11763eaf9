/*
 * Tests the file association code: the Windows registry plan and its writing into a QSettings
 * store, the quoting of the program path for a desktop entry's Exec line, the merge of
 * mimeapps.list, and the full registration on an XDG desktop. Before each test, init makes a fresh
 * temporary home and points XDG_DATA_HOME and XDG_CONFIG_HOME into it; cleanup unsets them, so no
 * test touches the user's own files. Local helpers read files back and parse an Exec argument as a
 * launcher would, so the written quoting is checked by a round trip.
 */
#include "core/integration/fileassociation.h"
#include "support/scriptedprompts.h"
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm::core;

using namespace FileAssociation;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    // Creates the parent folders first. The write fails if the open fails or if fewer bytes than
    // given are written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// How a launcher reads an Exec argument back: first the entry file's string
// escapes, then the double quotes and backslashes of the Exec rules, then "%%".
QString readExecArgument(const QString &value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash takes the next character: n, t and r become control characters, and any
        // other character stands for itself, so a doubled backslash gives one. A backslash at the
        // very end is copied as it is.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == u'n'   ? QChar(u'\n')
                         : n == u't' ? QChar(u'\t')
                         : n == u'r' ? QChar(u'\r')
                                     : n;
        } else {
            unescaped += value[i];
        }
    }
    // The argument must be wrapped in double quotes; otherwise a marker string comes back, and it
    // will not match the program path in the table.
    if (unescaped.size() < 2 || !unescaped.startsWith(u'"') || !unescaped.endsWith(u'"'))
        return QStringLiteral("<not quoted>");
    QString arg;
    // Walks the text between the quotes. A backslash keeps the next character and %% gives one %.
    // Any other field code, or a bare quote, backquote or dollar sign, gives a marker instead of a
    // path.
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == u'\\') {
            arg += unescaped[++i];
        } else if (c == u'%') {
            if (unescaped[++i] != u'%')
                return QStringLiteral("<field code>");
            arg += c;
        } else if (c == u'"' || c == u'`' || c == u'$') {
            return QStringLiteral("<unescaped reserved character>");
        } else {
            arg += c;
        }
    }
    return arg;
}

QString execLine(const QByteArray &entry)
{
    // The first line starting with "Exec=" gives its value; with no such line the result is empty.
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return QString();
}

} // namespace

class tst_Association : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registryPlanQuotesTheCommand();
    void registryPlanWritten();
    void execArgument_data();
    void execArgument();
    void mergeMimeApps_data();
    void mergeMimeApps();
    void registerWritesTheUsersFiles();
    void registerKeepsOtherHandlers();
    void answeringNoWritesNothing();
    void failureIsReported();

private:
    // A pointer, so that init can make a fresh folder for each test and cleanup can delete it.
    std::unique_ptr<QTemporaryDir> home;
    QString dataHome() const { return home->filePath("data"); }
    QString configHome() const { return home->filePath("config"); }
};

void tst_Association::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
}

void tst_Association::cleanup()
{
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // The variables are unset before the folder goes, so nothing later writes into a deleted path.
    home.reset();
}

void tst_Association::registryPlanQuotesTheCommand()
{
    const QString program = QStringLiteral("C:\\Program Files\\Quillmere\\quillmere.exe");
    // Expected order: the extension key names the class, the class key has no value, the icon is
    // the program at index 0, and the open command quotes both the program and %1 so that blanks
    // survive.
    const QList<RegistryValue> expected = {
        {".css", QStringLiteral("cssfile")},
        {"cssfile", std::nullopt},
        {"cssfile/DefaultIcon", program + ",0"},
        {"cssfile/shell/open/command", '"' + program + "\" \"%1\""},
    };
    QCOMPARE(registryPlan("css", program), expected);
}

void tst_Association::registryPlanWritten()
{
    const QString ini = home->filePath("classes.ini");
    const QString program = QStringLiteral("C:\\Q M\\quillmere.exe");
    {
        QSettings classes(ini, QSettings::IniFormat);
        QCOMPARE(applyRegistryPlan(classes, registryPlan("css", program)), QString());
    }
    QSettings classes(ini, QSettings::IniFormat);
    // A key's own value appears under its Default subkey in the INI store.
    QCOMPARE(classes.value(".css/Default").toString(), "cssfile");
    QCOMPARE(classes.value("cssfile/shell/open/command/Default").toString(),
             "\"C:\\Q M\\quillmere.exe\" \"%1\"");

    // A store that cannot be written must not pass for a done association.
    QSettings blocked(home->path(), QSettings::IniFormat);
    QVERIFY(!applyRegistryPlan(blocked, registryPlan("css", program)).isEmpty());
}

void tst_Association::execArgument_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "/usr/bin/quillmere"
                           << "\"/usr/bin/quillmere\"";
    QTest::newRow("blanks") << "/opt/My Tools/quill mere"
                            << "\"/opt/My Tools/quill mere\"";
    // Traced: the entry's string escapes first turn each doubled backslash into one, giving \$ and
    // \". The Exec rules then drop those backslashes, giving back /opt/a$b"c.
    QTest::newRow("dollar and quote")
        << "/opt/a$b\"c"
        << "\"/opt/a\\\\$b\\\\\"c\""; // \$ and \" in the rule, each \ doubled
    QTest::newRow("backslash") << "/opt/a\\b"
                               << "\"/opt/a\\\\\\\\b\"";
    // A single % would start a field code, so it is doubled.
    QTest::newRow("percent") << "/opt/100%/q"
                             << "\"/opt/100%%/q\"";
    QTest::newRow("backquote and semicolon") << "/o`p;t/q"
                                             << "\"/o\\\\`p;t/q\"";
    // A line break is written as the entry file's \n escape.
    QTest::newRow("line break") << "/opt/a\nb"
                                << "\"/opt/a\\nb\"";
    QTest::newRow("Cyrillic") << "/home/пользователь/quillmere"
                              << "\"/home/пользователь/quillmere\"";
}

void tst_Association::execArgument()
{
    QFETCH(QString, program);
    QFETCH(QString, written);
    QCOMPARE(desktopExecArgument(program), written);
    // First the exact written text, then that reading it back gives the program path again.
    QCOMPARE(readExecArgument(desktopExecArgument(program)), program);
}

void tst_Association::mergeMimeApps_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("merged");
    // With no file at all, both sections are created, each holding only the text/css line.
    QTest::newRow("no file") << QByteArray()
                             << QByteArray("[Default Applications]\n"
                                           "text/css=quillmere.desktop\n"
                                           "\n"
                                           "[Added Associations]\n"
                                           "text/css=quillmere.desktop;\n");
    // Comments, other keys and other sections are kept. text/css is added at the end of Default
    // Applications and put first in the existing Added Associations list.
    QTest::newRow("other entries kept")
        << QByteArray("# mine\n"
                      "[Default Applications]\n"
                      "text/html=firefox.desktop\n"
                      "\n"
                      "[Added Associations]\n"
                      "text/css=gedit.desktop;kate.desktop;\n"
                      "image/png=gimp.desktop;\n"
                      "\n"
                      "[Removed Associations]\n"
                      "text/plain=vim.desktop;\n")
        << QByteArray("# mine\n"
                      "[Default Applications]\n"
                      "text/html=firefox.desktop\n"
                      "text/css=quillmere.desktop\n"
                      "\n"
                      "[Added Associations]\n"
                      "text/css=quillmere.desktop;gedit.desktop;kate.desktop;\n"
                      "image/png=gimp.desktop;\n"
                      "\n"
                      "[Removed Associations]\n"
                      "text/plain=vim.desktop;\n");
    // The old default is replaced, and the entry moves to the front of the added list without
    // being listed twice. The missing final line break is added.
    QTest::newRow("previous default replaced, no final line break")
        << QByteArray("[Default Applications]\ntext/css=gedit.desktop\n"
                      "[Added Associations]\ntext/css=kate.desktop;quillmere.desktop;")
        << QByteArray("[Default Applications]\ntext/css=quillmere.desktop\n"
                      "[Added Associations]\ntext/css=quillmere.desktop;kate.desktop;\n");
    // Keys are matched whole, so text/css-x stays and a new text/css line follows it, along with a
    // new Added Associations section.
    QTest::newRow("text/css-x is another key")
        << QByteArray("[Default Applications]\ntext/css-x=a.desktop\n")
        << QByteArray("[Default Applications]\ntext/css-x=a.desktop\n"
                      "text/css=quillmere.desktop\n\n"
                      "[Added Associations]\ntext/css=quillmere.desktop;\n");
}

void tst_Association::mergeMimeApps()
{
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, merged);
    const QByteArray once = mergeMimeAppsList(existing, "text/css", DesktopId);
    QCOMPARE(once, merged);
    // A second merge must change nothing, so running the registration again cannot pile up
    // entries.
    QCOMPARE(mergeMimeAppsList(once, "text/css", DesktopId), once);
}

void tst_Association::registerWritesTheUsersFiles()
{
    const QString program = QStringLiteral("/opt/My Tools/quillmere");
    // The icon bytes are arbitrary. The check below only needs them copied unchanged.
    const QByteArray icon("\x89PNG fake icon");
    QCOMPARE(RegisterFileType("css", program, icon), QString());

    const QString entryPath = dataHome() + "/applications/quillmere.desktop";
    const QByteArray entry = readAll(entryPath);
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nMimeType=text/css;\n"));
    QVERIFY(entry.contains("\nIcon=quillmere\n"));
    // Exec holds the quoted path followed by %f, for a single file.
    QCOMPARE(execLine(entry), "\"/opt/My Tools/quillmere\" %f");
    QCOMPARE(readAll(dataHome() + "/icons/hicolor/128x128/apps/quillmere.png"), icon);
    const QByteArray mimeApps = readAll(configHome() + "/mimeapps.list");
    QVERIFY(mimeApps.contains("[Default Applications]\ntext/css=quillmere.desktop\n"));

    // Twice gives the same files, not a second set of entries.
    QCOMPARE(RegisterFileType("css", program, icon), QString());
    QCOMPARE(readAll(entryPath), entry);
    QCOMPARE(readAll(configHome() + "/mimeapps.list"), mimeApps);
}

void tst_Association::registerKeepsOtherHandlers()
{
    const QByteArray before("[Default Applications]\nimage/png=gimp.desktop\n");
    QVERIFY(writeAll(configHome() + "/mimeapps.list", before));
    // The result must equal a direct merge of the earlier file, so registering keeps the other
    // handlers.
    QCOMPARE(RegisterFileType("css", "/usr/bin/quillmere", "icon"), QString());
    QCOMPARE(readAll(configHome() + "/mimeapps.list"),
             mergeMimeAppsList(before, "text/css", DesktopId));
}

void tst_Association::answeringNoWritesNothing()
{
    ScriptedPrompts prompts;
    prompts.answers = {Prompts::Answer::No};
    // Answering No returns false after a single question, and neither XDG folder is created.
    QVERIFY(!N36Click(prompts, "/usr/bin/quillmere", "icon"));
    QCOMPARE(prompts.asked.size(), 1);
    QCOMPARE(prompts.asked.first().caption, "Интегрировать Quillmere в систему?");
    QVERIFY(prompts.asked.first().text.startsWith(
        "ИНТЕГРАЦИЯ сделает Quillmere на этой машине\nосновным редактором стилей"));
    QVERIFY(!QFileInfo::exists(dataHome()));
    QVERIFY(!QFileInfo::exists(configHome()));

    prompts.answers = {Prompts::Answer::Yes};
    QVERIFY(N36Click(prompts, "/usr/bin/quillmere", "icon"));
    QVERIFY(QFileInfo::exists(configHome() + "/mimeapps.list"));
    // A successful registration informs the user of nothing further.
    QCOMPARE(prompts.count("inform"), 0);
}

void tst_Association::failureIsReported()
{
    // The configuration folder is taken by a plain file.
    QVERIFY(writeAll(configHome(), "not a folder"));
    ScriptedPrompts prompts;
    prompts.answers = {Prompts::Answer::Yes};
    QVERIFY(!N36Click(prompts, "/usr/bin/quillmere", "icon"));
    // The failure is reported once, naming mimeapps.list, and the plain file is left as it was.
    QCOMPARE(prompts.count("inform"), 1);
    QVERIFY(prompts.asked.last().text.contains("mimeapps.list"));
    QCOMPARE(readAll(configHome()), "not a folder");
}

QTEST_GUILESS_MAIN(tst_Association)
#include "tst_association.moc"

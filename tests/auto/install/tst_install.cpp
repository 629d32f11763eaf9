// What a desktop gets from `cmake --install` and from the Debian package: the
// program, which runs from where it was put, a desktop entry that validates
// and starts exactly that program, the icon (the window's own picture) and the
// AppStream metadata.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int code = -1;
    QByteArray out;
};

Run run(const QString &program, const QStringList &args, const QString &dir = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(300000))
        return {-1, "did not finish: " + program.toUtf8()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

// The value of a key of the [Desktop Entry] group, unescaped as the Desktop
// Entry rules say for string values.
QString entryValue(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (!line.startsWith(key + '='))
            continue;
        const QString raw = QString::fromUtf8(line.mid(key.size() + 1));
        QString out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != u'\\' || i + 1 == raw.size()) {
                out += raw[i];
                continue;
            }
            const QChar e = raw[++i];
            out += e == u's' ? u' ' : e == u'n' ? u'\n' : e == u't' ? u'\t' : e == u'r' ? u'\r' : e;
        }
        return out;
    }
    return QString();
}

// Splits an Exec value into its arguments: blanks separate them, double
// quotes group them, inside quotes a backslash escapes " ` $ and \, and
// "%%" is a literal "%" (a field code such as "%f" stays as it is).
QStringList execArguments(const QString &exec)
{
    QStringList args;
    QString current;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    for (QString &a : args)
        if (a != QStringLiteral("%f"))
            a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString Sheet = QStringLiteral(QM_TEST_DATA_DIR "/batch/two-styles.css");

} // namespace

class tst_Install : public QObject
{
    Q_OBJECT
private slots:
    void installTree_data();
    void installTree();
    void debianPackage();

private:
    void checkTree(const QString &root, const QString &installedProgram);
};

void tst_Install::checkTree(const QString &root, const QString &installedProgram)
{
    const QString desktop = root + QStringLiteral("/share/applications/quillmere.desktop");
    const QByteArray entry = readBytes(desktop);
    QVERIFY2(!entry.isEmpty(), qPrintable(desktop));
    QCOMPARE(entryValue(entry, "MimeType"), QStringLiteral("text/css;"));
    QCOMPARE(entryValue(entry, "Icon"), QStringLiteral("quillmere"));
    // The entry starts the installed program with the file as one argument,
    // whatever characters the folder holds.
    QCOMPARE(execArguments(entryValue(entry, "Exec")),
             (QStringList{installedProgram, QStringLiteral("%f")}));
    const Run valid = run(QStringLiteral("desktop-file-validate"), {desktop});
    QVERIFY2(valid.code == 0 && valid.out.trimmed().isEmpty(), valid.out.constData());

    // The desktop's picture is the very file the window shows.
    const QByteArray icon =
        readBytes(root + QStringLiteral("/share/icons/hicolor/scalable/apps/quillmere.svg"));
    QVERIFY(!icon.isEmpty());
    QCOMPARE(icon, readBytes(QStringLiteral(QM_PROGRAM_ICON)));
    const QString metainfo =
        root + QStringLiteral("/share/metainfo/org.example.quillmere.metainfo.xml");
    const Run appstream =
        run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--pedantic"), metainfo});
    QVERIFY2(appstream.code == 0, appstream.out.constData());
}

void tst_Install::installTree_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QStringLiteral("usr");
    QTest::newRow("blanks and quoting characters")
        << QStringLiteral("my programs/$HOME \"quoted\" 100% `x`");
}

void tst_Install::installTree()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(folder);
    const Run install =
        run(QStringLiteral(QM_CMAKE), {QStringLiteral("--install"), QStringLiteral(QM_BUILD_DIR),
                                       QStringLiteral("--prefix"), prefix});
    QVERIFY2(install.code == 0, install.out.constData());

    const QString program = prefix + QStringLiteral("/bin/quillmere");
    checkTree(prefix, program);
    const Run list = run(program, {QStringLiteral("--list"), Sheet});
    QVERIFY2(list.code == 0, list.out.constData());
    QCOMPARE(list.out, QByteArray("Body\nH1\n"));
}

void tst_Install::debianPackage()
{
    QTemporaryDir dir;
    const Run pack =
        run(QStringLiteral(QM_CPACK),
            {QStringLiteral("--config"), QStringLiteral(QM_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), dir.path()});
    QVERIFY2(pack.code == 0, pack.out.constData());
    const QStringList debs = QDir(dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = dir.filePath(debs.first());

    // The Qt 6 runtime comes with the package, the browser's helper process
    // and the SVG plug-ins that draw the pictures too (no library links them).
    const QByteArray depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")}).out;
    for (const char *package :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6webenginewidgets6",
          "libqt6webenginecore6-bin", "libqt6svg6", "libc6"})
        QVERIFY2(depends.contains(package), depends.constData());

    const QString root = dir.filePath(QStringLiteral("root"));
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
    QVERIFY2(unpack.code == 0, unpack.out.constData());
    checkTree(root + QStringLiteral("/usr"), QStringLiteral("/usr/bin/quillmere"));
    const Run list =
        run(root + QStringLiteral("/usr/bin/quillmere"), {QStringLiteral("--list"), Sheet});
    QVERIFY2(list.code == 0, list.out.constData());
    QCOMPARE(list.out, QByteArray("Body\nH1\n"));
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"

/*
 * Checks the batch side of the sheet normalizer in two ways. In process, it feeds bytes to
 * normalizeSheet with a fresh PanelModel. Out of process, it runs the built program with
 * command-line arguments and reads its exit code, stdout and stderr. The in-process result is the
 * reference that the program's written output file is compared with. Test sheets come from the
 * test data directory, including every .css file found anywhere under its corpus folder.
 */
#include "core/batch/normalize.h"
#include "core/panel/panelmodel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qm::core;

namespace {

// One finished run of the program; code stays -1 unless the process exited normally.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Run quillmere(const QStringList &args)
{
    QProcess p;
    p.setProgram(QStringLiteral(QM_PROGRAM));
    p.setArguments(args);
    // DISPLAY and QT_QPA_PLATFORM are removed from the child's environment, so the batch modes are
    // run with neither of them set.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start();
    // Waits up to 60 seconds; a crash gives CrashExit, and the returned code is then -1.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QByteArray normalized(const QByteArray &in)
{
    // A new PanelModel on each call, so nothing set up by an earlier sheet reaches the next one.
    PanelModel panel;
    const NormalizedSheet s = normalizeSheet(in, panel);
    // "<failed>" stands for failure so callers compare bytes alone; editorFormIsAFixedPoint
    // rejects it before the second pass.
    return s.ok ? s.bytes : QByteArray("<failed>");
}

QStringList corpus()
{
    QStringList files;
    QDirIterator it(QStringLiteral(QM_TEST_DATA_DIR "/corpus"), {QStringLiteral("*.css")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorting keeps the row order the same whatever order the directory iterator yields files in.
    files.sort();
    return files;
}

} // namespace

class tst_Batch : public QObject
{
    Q_OBJECT
private slots:
    void editorFormIsAFixedPoint_data();
    void editorFormIsAFixedPoint();
    void encodingAndLineEndsKept_data();
    void encodingAndLineEndsKept();
    void program_data();
    void program();
    void outputFile();
};

void tst_Batch::editorFormIsAFixedPoint_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("small") << QByteArray("Body {\r\nfont-family: Arial; color: red;\r\nwidth: "
                                         "calc(1px + 2px);\r\n}\r\nH1 { margin: 0 }\r\n");
    QTest::newRow("media and comments")
        << QByteArray("/* top */\n@media print {\n  P { color: red }\n}\nA { b: c }\n/* end */\n");
    for (const QString &f : corpus()) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(QFileInfo(f).fileName())) << file.readAll();
    }
}

void tst_Batch::editorFormIsAFixedPoint()
{
    // A sheet the editor has written comes back byte for byte.
    QFETCH(QByteArray, input);
    // The first pass gives the editor's form; the second pass over that form must return it byte
    // for byte.
    const QByteArray once = normalized(input);
    QVERIFY(once != "<failed>");
    QCOMPARE(normalized(once), once);
}

void tst_Batch::encodingAndLineEndsKept_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("mustContain");
    QTest::newRow("utf-8 lf") << QStringLiteral("/* Заголовок */\nH1 {\ncolor: red;\n}\n").toUtf8()
                              << QStringLiteral("/* Заголовок */\nH1 {\n").toUtf8();
    // Single non-ASCII bytes with CRLF line ends; the comment bytes and the CRLFs must come out as
    // they went in.
    QTest::newRow("1251 crlf") << QByteArray("/* \xc7\xe0\xe3 */\r\nH1 {\r\n}\r\n")
                               << QByteArray("/* \xc7\xe0\xe3 */\r\nH1 {\r\n");
}

void tst_Batch::encodingAndLineEndsKept()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, mustContain);
    // On failure the whole normalized output is printed as the message.
    QVERIFY2(normalized(input).contains(mustContain), normalized(input).constData());
}

void tst_Batch::program_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("stdoutHas");
    QTest::addColumn<QByteArray>("stderrHas");
    const QString sheet = QStringLiteral(QM_TEST_DATA_DIR "/batch/two-styles.css");
    // Exit code 0 means success, 2 a usage error (no input, unknown option), 1 an error with a
    // file, which stderr names. An empty expected array always passes, since QByteArray::contains
    // of an empty array is true.
    QTest::newRow("list") << QStringList{"--list", sheet} << 0 << QByteArray("Body\nH1\n")
                          << QByteArray();
    QTest::newRow("normalize to stdout")
        << QStringList{"--normalize", sheet} << 0 << QByteArray("H1 {\r\n") << QByteArray();
    QTest::newRow("no input") << QStringList{"--list"} << 2 << QByteArray() << QByteArray("Usage");
    QTest::newRow("unknown option") << QStringList{"--normalize", sheet, "--fast"} << 2
                                    << QByteArray() << QByteArray("unknown option");
    QTest::newRow("missing file") << QStringList{"--list", "/nonexistent/x.css"} << 1
                                  << QByteArray() << QByteArray("x.css");
    // The program's own executable serves as a binary input file.
    QTest::newRow("binary file") << QStringList{"--normalize", QStringLiteral(QM_PROGRAM)} << 1
                                 << QByteArray() << QByteArray("quillmere:");
    QTest::newRow("unwritable output")
        << QStringList{"--normalize", sheet, "-o", "/nonexistent/dir/out.css"} << 1 << QByteArray()
        << QByteArray("out.css");
}

void tst_Batch::program()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, stdoutHas);
    QFETCH(QByteArray, stderrHas);
    const Run r = quillmere(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.out.contains(stdoutHas), r.out.constData());
    QVERIFY2(r.err.contains(stderrHas), r.err.constData());
}

void tst_Batch::outputFile()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.css"));
    const QString in = QStringLiteral(QM_TEST_DATA_DIR "/batch/two-styles.css");
    // The output goes to a temporary directory, which is removed when dir goes out of scope.
    QCOMPARE(quillmere({"--normalize", in, "-o", out}).code, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    QFile src(in);
    QVERIFY(src.open(QIODevice::ReadOnly));
    // The file written by the program must equal the in-process normalization of the same input
    // bytes.
    QCOMPARE(written, normalized(src.readAll()));
    // No backup copy is left next to the input by a batch run.
    QVERIFY(!QFile::exists(in + QStringLiteral(".ORIGINAL")));
}

// QTEST_GUILESS_MAIN gives a QCoreApplication; nothing here creates a widget.
QTEST_GUILESS_MAIN(tst_Batch)
#include "tst_batch.moc"

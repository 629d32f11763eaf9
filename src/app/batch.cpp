/*
 * Runs the command-line side of the program: it tells whether the arguments ask for a batch job,
 * parses them, reads the input sheet and rewrites it through normalizeSheet with a fresh panel
 * model. It then either prints the style names or writes the rewritten bytes. Before anything
 * else, closed standard streams are filled with /dev/null and SIGPIPE is ignored, so every failed
 * write ends in fail() with a system reason. Output goes to standard output through writeStdout,
 * or to a named file through writeOutput, which chooses how to write by the file's kind. The exit
 * code is 0 on success, 1 on a failed read, rewrite or write, and 2 on a usage error.
 */
#include "app/batch.h"

#include "core/batch/normalize.h"
#include "core/io/filekind.h"
#include "core/io/systemreason.h"
#include "core/panel/panelmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace qm::core;

namespace {

const char *kUsage =
    "Usage:\n"
    "  quillmere [sheet.css]                 start the editor\n"
    "  quillmere --normalize IN [-o OUT]     rewrite a sheet as the editor writes it\n"
    "                                        (to OUT, or to standard output; OUT - is\n"
    "                                        standard output)\n"
    "  quillmere --list IN                   print the style names, one a line\n";

int usage(const QString &problem)
{
    std::fprintf(stderr, "quillmere: %s\n%s", problem.toLocal8Bit().constData(), kUsage);
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "quillmere: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Writes in chunks of at most 1 << 30 bytes, resuming after short writes and retrying on EINTR; a
// write that returns 0 is reported as ENOSPC.
bool writeAllTo(int fd, const QByteArray &bytes, int *error)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done,
                                  size_t(qMin<qsizetype>(bytes.size() - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Set when the program was started with standard output closed.
bool stdoutClosed = false;

// A standard stream started closed would be taken by the next file opened,
// and output meant for it would go there: it gets /dev/null instead.
void occupyClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        // Only a descriptor for which fcntl fails with EBADF is closed; every other outcome leaves
        // that descriptor alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            stdoutClosed = true;
        // open takes the lowest free descriptor, so with 0 and 1 closed it yields 0, then 1, and
        // nothing needs moving; dup2 is used only when it lands elsewhere.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

int writeStdout(const QByteArray &bytes)
{
    // Starting at EBADF makes a stdout that began closed report a bad descriptor without any write
    // being tried.
    int error = EBADF;
    if (!stdoutClosed && writeAllTo(STDOUT_FILENO, bytes, &error))
        return 0;
    return fail(
        QStringLiteral("Не удалось записать в стандартный вывод: %1").arg(systemReason(error)));
}

// An existing named pipe or character device is written into as the shell's
// ">" would; a regular file is replaced whole, keeping what it is; anything
// else is refused.
int writeOutput(const QString &out, const QByteArray &bytes)
{
    int error = 0;
    const FileKind kind = fileKindOf(out, &error);
    if (kind == FileKind::Fifo || kind == FileKind::CharDevice) {
        // No O_CREAT or O_TRUNC, since the pipe or device already exists; O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        const int fd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        const bool ok = fd >= 0 && writeAllTo(fd, bytes, &error);
        if (fd < 0)
            error = errno;
        // A close error counts only after a good write, so the first failure is the one reported.
        if (fd >= 0 && ::close(fd) != 0 && ok)
            error = errno;
        if (fd < 0 || !ok || error != 0)
            return fail(QStringLiteral("Не удалось записать файл %1:\n%2")
                            .arg(QDir::toNativeSeparators(out), systemReason(error)));
        return 0;
    }
    // A missing file falls through to the atomic write, which creates it.
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return fail(QStringLiteral("Не удалось записать файл %1:\n%2")
                        .arg(QDir::toNativeSeparators(out),
                             kind == FileKind::Directory ? QStringLiteral("это папка, а не файл")
                                                         : QStringLiteral("это не обычный файл")));
    QString message;
    if (!writeFileAtomically(out, bytes, &message))
        return fail(message);
    return 0;
}

} // namespace

// Every argument is scanned, so an option after the file name still selects batch mode; any other
// command line starts the editor.
bool isBatchCommand(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--normalize" || a == "--list" || a == "--help" || a == "-h")
            return true;
    }
    return false;
}

int runBatch(int argc, char *argv[])
{
    occupyClosedStandardStreams();
    // A reader that went away is a failed write, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    // The first argument, the program itself, is dropped.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QString mode, in, out;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QStringLiteral("--normalize") || a == QStringLiteral("--list")) {
            if (!mode.isEmpty())
                return usage(QStringLiteral("only one of --normalize and --list"));
            mode = a;
        } else if (a == QStringLiteral("-o")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("-o needs a file name"));
            out = args.at(++i);
        } else if (a.startsWith(u'-') && a != QStringLiteral("-")) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else if (in.isEmpty()) {
            in = a;
        } else {
            return usage(QStringLiteral("more than one input file"));
        }
    }
    if (in.isEmpty())
        return usage(QStringLiteral("no input file"));
    // --list with -o is a usage error even when OUT is "-".
    if (mode == QStringLiteral("--list") && !out.isEmpty())
        return usage(QStringLiteral("--list writes to standard output only"));

    const FileRead read = readWholeFile(in);
    if (!read.ok)
        return fail(read.error);

    PanelModel panel;
    const NormalizedSheet sheet = normalizeSheet(read.bytes, panel);
    // The sheet's error is prefixed with the input path in native separators.
    if (!sheet.ok)
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(in), sheet.error));

    if (mode == QStringLiteral("--list")) {
        QByteArray names;
        for (const StyleEntry &s : sheet.table.styles)
            names += s.name.toLocal8Bit() + '\n';
        return writeStdout(names);
    }
    // The notice goes to stderr only; the bytes are still written in UTF-8.
    if (sheet.switchedToUtf8)
        std::fprintf(stderr, "quillmere: the sheet holds characters outside Windows-1251; "
                             "written as UTF-8\n");
    if (out.isEmpty() || out == QStringLiteral("-"))
        return writeStdout(sheet.bytes);
    return writeOutput(out, sheet.bytes);
}

#include "app/batch.h"

#include "core/batch/normalize.h"
#include "core/panel/panelmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

using namespace qm::core;

namespace {

const char *kUsage =
    "Usage:\n"
    "  quillmere [sheet.css]                 start the editor\n"
    "  quillmere --normalize IN [-o OUT]     rewrite a sheet as the editor writes it\n"
    "                                        (to OUT, or to standard output)\n"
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

bool writeStdout(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace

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
    QCoreApplication app(argc, argv);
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
    if (mode == QStringLiteral("--list") && !out.isEmpty())
        return usage(QStringLiteral("--list writes to standard output only"));

    const FileRead read = readWholeFile(in);
    if (!read.ok)
        return fail(read.error);

    PanelModel panel;
    const NormalizedSheet sheet = normalizeSheet(read.bytes, panel);
    if (!sheet.ok)
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(in), sheet.error));

    if (mode == QStringLiteral("--list")) {
        QByteArray names;
        for (const StyleEntry &s : sheet.table.styles)
            names += s.name.toLocal8Bit() + '\n';
        return writeStdout(names) ? 0 : fail(QStringLiteral("cannot write to standard output"));
    }
    if (sheet.switchedToUtf8)
        std::fprintf(stderr, "quillmere: the sheet holds characters outside Windows-1251; "
                             "written as UTF-8\n");
    if (out.isEmpty())
        return writeStdout(sheet.bytes) ? 0
                                        : fail(QStringLiteral("cannot write to standard output"));
    QString error;
    if (!writeFileAtomically(out, sheet.bytes, &error))
        return fail(error);
    return 0;
}

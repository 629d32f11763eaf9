#include "app/batch.h"

#ifdef QM_WITH_GUI
#include "core/session/settingsstore.h"
#include "ui/dialogs/tcolorform.h"
#include "ui/dialogs/tcreateselector.h"
#include "ui/integration/taboutbox.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/resources/quillmereicon.h"
#include "ui/translation.h"

#include <QApplication>
#else
#include <cstdio>
#endif

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char *argv[])
{
    // Batch runs need no display and create no QApplication.
    if (isBatchCommand(argc, argv))
        return runBatch(argc, argv);
#ifndef QM_WITH_GUI
    std::fputs("This build of quillmere has no window; use --normalize or --list.\n", stderr);
    return 2;
#else

#ifdef Q_OS_UNIX
    // The preview's browser engine refuses to start its sandbox as root and
    // takes the whole program down with it; as root it can only run without.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere V1.8"));
    QApplication::setWindowIcon(quillmereIcon());
    installRussianQtTranslation(&app);

    qm::core::SettingsStore settings;
    // The forms, in the order the program has always created them.
    TMainForm MainForm(&settings, nullptr, QApplication::arguments().mid(1));
    TCreateSelector CreateSelector(&MainForm);
    TAboutBox AboutBox(&MainForm);
    QObject UnitData;
    UnitData.setObjectName(QStringLiteral("UnitData"));
    TColorForm ColorForm(&MainForm);
    MainForm.setForms(&CreateSelector, &AboutBox, &ColorForm);

    MainForm.show();
    return app.exec();
#endif
}

/*
 * Installs Qt's Russian catalogues from Qt's translations folder on the application, after first
 * making Russian the default locale. A catalogue that fails to load is deleted and not installed.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(QCoreApplication *app, const QString &catalogue)
{
    auto *translator = new QTranslator(app);
    if (translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return app->installTranslator(translator);
    delete translator;
    return false;
}

} // namespace

bool installRussianQtTranslation(QCoreApplication *app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const bool base = install(app, QStringLiteral("qtbase_ru"));
    // The preview browser's context menu.
    install(app, QStringLiteral("qtwebengine_ru"));
    // The result depends on the base catalogue alone; the web engine catalogue is optional.
    return base;
}

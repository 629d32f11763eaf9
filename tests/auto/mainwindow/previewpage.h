#pragma once
// The preview's real page, as window tests reach it: its browser, scripts
// run in it with their answers awaited, and files read back.
#include "ui/preview/previewpane.h"

#include <QFile>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

inline constexpr int loadTimeout = 30000;

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pane's browser, by its object name.
inline QWebEngineView *browser(PreviewPane *pane)
{
    return pane->findChild<QWebEngineView *>(QStringLiteral("PreBrowser"));
}

// Runs a script in the page's own world and waits for its answer.
inline QVariant evaluate(PreviewPane *pane, const QString &script)
{
    QVariant result;
    bool done = false;
    browser(pane)->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, loadTimeout))
        qWarning("the page gave no answer to: %s", qPrintable(script));
    return result;
}

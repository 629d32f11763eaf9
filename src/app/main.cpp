#include "batch.h"

#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    // Batch runs need no display and create no QApplication.
    if (isBatchCommand(argc, argv))
        return runBatch(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere V1.8"));
    QPlainTextEdit view;
    view.setWindowTitle(QStringLiteral("Quillmere 1.8 - NoName.css"));
    view.show();
    return app.exec();
}

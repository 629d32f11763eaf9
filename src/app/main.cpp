#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere V1.8"));
    QPlainTextEdit view;
    view.setWindowTitle(QStringLiteral("Quillmere 1.8 - NoName.css"));
    view.show();
    return app.exec();
}

// The pictures are SVG files in the resource, found by name: a file left out
// of the resource, a misspelt name or a missing SVG plug-in would leave a
// blank button without any error, so every picture is drawn and looked at.
#include "core/panel/panelvocabulary.h"
#include "ui/mainwindow/toolicons.h"
#include "ui/panel/panelicons.h"
#include "ui/resources/quillmereicon.h"
#include <QtTest>

using namespace qm::core;

namespace {

// Pixels that are not transparent; a picture that failed to load has none.
int inkedPixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) != 0;
    return count;
}

} // namespace

class tst_Icons : public QObject
{
    Q_OBJECT

private slots:
    void panelPictures_data();
    void panelPictures();
    void controlsWithoutPicture();
    void toolPictures_data();
    void toolPictures();
    void programPicture();
};

void tst_Icons::panelPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("field");
    for (const ButtonGroupInfo &group : ButtonGroups())
        for (const ButtonInfo &button : group.buttons)
            QTest::newRow(qPrintable(button.objectName)) << button.objectName << false;
    QTest::newRow(qPrintable(BoldButton)) << BoldButton << false;
    for (const LengthFieldInfo &row : LengthFields())
        if (row.place == QLatin1String("ToolBar3"))
            QTest::newRow(qPrintable(row.edit)) << row.edit << true;
}

// Every speed button and every tool-bar length field has its picture, drawn
// at the panel's size with something in it.
void tst_Icons::panelPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, field);
    const QPixmap pixmap = field ? FieldPicture(name)
                                 : PanelIcon(name).pixmap(QSize(PanelIconSize, PanelIconSize), 1.0);
    QCOMPARE(pixmap.size(), QSize(PanelIconSize, PanelIconSize));
    QVERIFY(inkedPixels(pixmap.toImage()) > 10);
}

// A control with no picture gets a null one and shows its word instead.
void tst_Icons::controlsWithoutPicture()
{
    QVERIFY(PanelIcon(QString()).isNull());
    QVERIFY(PanelIcon(QStringLiteral("MarginTop")).isNull());
    QVERIFY(FieldPicture(QStringLiteral("MarginTop")).isNull());
}

void tst_Icons::toolPictures_data()
{
    using ToolIcons::Picture;
    QTest::addColumn<Picture>("picture");
    QTest::newRow("Cut") << Picture::Cut;
    QTest::newRow("Copy") << Picture::Copy;
    QTest::newRow("Paste") << Picture::Paste;
    QTest::newRow("Undo") << Picture::Undo;
    QTest::newRow("Redo") << Picture::Redo;
    QTest::newRow("NewStyle") << Picture::NewStyle;
    QTest::newRow("Rename") << Picture::Rename;
    QTest::newRow("Delete") << Picture::Delete;
    QTest::newRow("Up") << Picture::Up;
    QTest::newRow("Down") << Picture::Down;
    QTest::newRow("Sort") << Picture::Sort;
    QTest::newRow("FloatPanel") << Picture::FloatPanel;
}

// Each tool button's picture draws at its size, and crisp on a doubled screen.
void tst_Icons::toolPictures()
{
    QFETCH(ToolIcons::Picture, picture);
    const QIcon icon = ToolIcons::icon(picture);
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = icon.pixmap(QSize(16, 16), ratio).toImage();
        QCOMPARE(image.size(), QSize(16, 16) * ratio);
        QVERIFY(inkedPixels(image) > 10 * ratio * ratio);
    }
}

// The program's picture at the sizes the window, the about box and the
// user's icon folder take.
void tst_Icons::programPicture()
{
    for (const int size : {16, 48, 128}) {
        const QImage image = quillmereIconImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(inkedPixels(image) > size * size / 2);
    }
    QVERIFY(!quillmereIcon().isNull());
    const QImage png = QImage::fromData(quillmereIconPng(), "PNG");
    QCOMPARE(png.size(), QSize(128, 128));
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32),
             quillmereIconImage(128).convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(tst_Icons)
#include "tst_icons.moc"

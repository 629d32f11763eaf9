/*
 * Checks that MessageBoxPrompts shows each kind of question as a modal message box or file dialog
 * with the expected caption, text, icon and buttons, and maps the button pressed to its return
 * value. Each test first schedules a responder through whenModal, then calls the blocking prompt
 * method; the prompt's own event loop runs the responder, which records the box into a Seen and
 * then clicks a button or presses Escape. The scheduling must come before the call, because the
 * call does not return until the box is closed. answer() picks buttons by standard role and
 * records their codes, while answerByText() picks by label and records the labels, so the Russian
 * texts can be checked.
 */
#include "ui/messageboxprompts.h"
#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qm::core;

// Needed so Answer can be a data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Prompts::Answer)

namespace {

// Waits, without blocking the dialog's own event loop, for the modal box to
// appear and hands it to `act`.
void whenModal(std::function<void(QWidget *)> act)
{
    // A zero-delay timer fires once the dialog's loop spins; if no modal widget is active yet it
    // schedules itself again, polling until one appears.
    QTimer::singleShot(0, [act] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
        else
            whenModal(act);
    });
}

// Filled by the responders: buttons holds standard button codes in hex from answer(), buttonTexts
// holds sorted labels from answerByText().
struct Seen
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QStringList buttonTexts;
};

// Records the box and clicks the button showing `text`, or presses Escape
// when `text` is empty.
void answerByText(const QString &text, Seen &seen)
{
    whenModal([text, &seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttonTexts << b->text();
        // Sorted so the comparison does not depend on the order the box lays out its buttons.
        seen.buttonTexts.sort();
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == text)
                return b->click();
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    });
}

// Records the box and answers it with the button of the given role, or with
// Escape when `button` is NoButton.
void answer(QMessageBox::StandardButton button, Seen &seen)
{
    whenModal([button, &seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << QString::number(box->standardButton(b), 16);
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

} // namespace

class tst_PreviewPrompts : public QObject
{
    Q_OBJECT

private slots:
    void yesNoCancel_data();
    void yesNoCancel();
    void yesNo_data();
    void yesNo();
    void informIcons_data();
    void informIcons();
    void saveDialogAddsSuffix();
    void buttonsSpeakRussian();
    void outsideChange_data();
    void outsideChange();
    void openReadOnly_data();
    void openReadOnly();
};

void tst_PreviewPrompts::yesNoCancel_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<Prompts::Answer>("expected");
    QTest::newRow("yes") << QMessageBox::Yes << Prompts::Answer::Yes;
    QTest::newRow("no") << QMessageBox::No << Prompts::Answer::No;
    QTest::newRow("cancel") << QMessageBox::Cancel << Prompts::Answer::Cancel;
    // Escape must count as Cancel.
    QTest::newRow("escape") << QMessageBox::NoButton << Prompts::Answer::Cancel;
}

void tst_PreviewPrompts::yesNoCancel()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(Prompts::Answer, expected);
    MessageBoxPrompts prompts;
    Seen seen;
    answer(button, seen);
    // Both answers follow from the button: Yes, No and Cancel map one to one, and Escape gives
    // Cancel.
    QCOMPARE(prompts.askYesNoCancel("Quillmere", "Сохранить изменения?"), expected);
    QCOMPARE(seen.caption, "Quillmere");
    QCOMPARE(seen.text, QString::fromUtf8("Сохранить изменения?"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons.size(), 3);
}

void tst_PreviewPrompts::yesNo_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << QMessageBox::Yes << true;
    QTest::newRow("no") << QMessageBox::No << false;
    // Escape on a yes/no box gives false, like No.
    QTest::newRow("escape") << QMessageBox::NoButton << false;
}

void tst_PreviewPrompts::yesNo()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, expected);
    MessageBoxPrompts prompts;
    Seen seen;
    answer(button, seen);
    QCOMPARE(prompts.askYesNo("LINK_HTML", "Сохранить путь к HTML в CSS?"), expected);
    QCOMPARE(seen.caption, "LINK_HTML");
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons.size(), 2);
}

void tst_PreviewPrompts::informIcons_data()
{
    QTest::addColumn<Prompts::Icon>("icon");
    QTest::addColumn<QMessageBox::Icon>("expected");
    // Each Prompts icon maps to a QMessageBox icon; Error becomes Critical.
    QTest::newRow("plain notice") << Prompts::Icon::None << QMessageBox::NoIcon;
    QTest::newRow("information") << Prompts::Icon::Information << QMessageBox::Information;
    QTest::newRow("warning") << Prompts::Icon::Warning << QMessageBox::Warning;
    QTest::newRow("error") << Prompts::Icon::Error << QMessageBox::Critical;
}

void tst_PreviewPrompts::informIcons()
{
    QFETCH(Prompts::Icon, icon);
    QFETCH(QMessageBox::Icon, expected);
    MessageBoxPrompts prompts;
    Seen seen;
    answer(QMessageBox::Ok, seen);
    prompts.inform("Quillmere", "Невозможно перезаписать ", icon);
    QCOMPARE(seen.icon, expected);
    // An inform box carries only an OK button.
    QCOMPARE(seen.buttons, QStringList{QString::number(QMessageBox::Ok, 16)});
}

void tst_PreviewPrompts::saveDialogAddsSuffix()
{
    QTemporaryDir dir;
    MessageBoxPrompts prompts;
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // "fileNameEdit" is the name field of Qt's widget-based file dialog.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("sheet");
        // Queued so accept runs from the dialog's loop after the text is set.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // A name typed without suffix comes back with the default suffix "css", making sheet.css.
    QCOMPARE(prompts.saveFileName("Сохранить как", dir.path(), "CSS (*.css)", "css"),
             dir.filePath("sheet.css"));
}

void tst_PreviewPrompts::buttonsSpeakRussian()
{
    MessageBoxPrompts prompts;
    Seen question;
    answerByText(QStringLiteral("Нет"), question);
    QCOMPARE(prompts.askYesNoCancel("Quillmere", "Сохранить изменения?"), Prompts::Answer::No);
    // The labels must be Russian; this list is already in sorted order.
    QCOMPARE(question.buttonTexts, (QStringList{"Да", "Нет", "Отмена"}));
    Seen notice;
    answerByText(QStringLiteral("ОК"), notice);
    prompts.inform("Quillmere", "Файл не найден", Prompts::Icon::Error);
    QCOMPARE(notice.buttonTexts, QStringList{"ОК"});
}

void tst_PreviewPrompts::outsideChange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("take the version on disk")
        << QStringLiteral("Взять версию с диска") << int(Prompts::OutsideChoice::TakeDisk);
    QTest::newRow("keep mine") << QStringLiteral("Оставить мою")
                               << int(Prompts::OutsideChoice::KeepMine);
    QTest::newRow("cancel") << QStringLiteral("Отмена") << int(Prompts::OutsideChoice::Cancel);
    // Escape gives Cancel, as the Cancel button does.
    QTest::newRow("escape") << QString() << int(Prompts::OutsideChoice::Cancel);
}

void tst_PreviewPrompts::outsideChange()
{
    QFETCH(QString, button);
    QFETCH(int, expected);
    MessageBoxPrompts prompts;
    Seen seen;
    answerByText(button, seen);
    // The result is cast to int to match the int data column.
    QCOMPARE(int(prompts.askOutsideChange("Quillmere", "Файл изменён другой программой.")),
             expected);
    QCOMPARE(seen.text, QStringLiteral("Файл изменён другой программой."));
    QCOMPARE(seen.buttonTexts, (QStringList{"Взять версию с диска", "Оставить мою", "Отмена"}));
}

void tst_PreviewPrompts::openReadOnly_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("expected");
    QTest::newRow("read-only") << QStringLiteral("Открыть только для чтения") << true;
    QTest::newRow("cancel") << QStringLiteral("Отмена") << false;
    QTest::newRow("escape") << QString() << false;
}

void tst_PreviewPrompts::openReadOnly()
{
    QFETCH(QString, button);
    QFETCH(bool, expected);
    MessageBoxPrompts prompts;
    Seen seen;
    answerByText(button, seen);
    QCOMPARE(prompts.askOpenReadOnly("Quillmere", "Файл уже открыт в другом окне."), expected);
    // Only two buttons exist, so Escape must give false just as Cancel does.
    QCOMPARE(seen.buttonTexts, (QStringList{"Открыть только для чтения", "Отмена"}));
}

QTEST_MAIN(tst_PreviewPrompts)
#include "tst_previewprompts.moc"

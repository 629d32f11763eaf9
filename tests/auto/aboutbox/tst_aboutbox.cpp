/*
 * Tests the about dialog: its captions, tooltips and icon, that clicks on the mail and site labels
 * open the AuthorLinks addresses, and that OK accepts the dialog. It also tests that the
 * integration command writes a desktop entry and an icon. For the whole run, the desktop's URL
 * opening is routed to a UrlCatcher, so clicks and menu commands are recorded instead of starting
 * other programs.
 */
#include "core/integration/authorinfo.h"
#include "core/integration/authorlinks.h"
#include "support/scriptedprompts.h"
#include "ui/integration/integration.h"
#include "ui/integration/taboutbox.h"
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm::core;

// Stands in for the desktop's mail program and web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every URL handed over, in the order it arrived. init clears it before each test.
    QList<QUrl> opened;

public slots:
    // Declared as a slot so that QDesktopServices::setUrlHandler can reach it by the name "open".
    void open(const QUrl &url) { opened.append(url); }
};

class tst_AboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Each test then counts only the URLs it opened itself.
    void init() { catcher.opened.clear(); }
    void mailAddressIsEncoded();
    void texts();
    void linksOpenMailAndSite();
    void okCloses();
    void integrationCommandRegistersThisProgram();

private:
    UrlCatcher catcher;
};

void tst_AboutBox::initTestCase()
{
    // Mail and both web schemes go to the catcher. cleanupTestCase unsets them, so the handler
    // does not outlive the catcher.
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
}

void tst_AboutBox::cleanupTestCase()
{
    for (const char *scheme : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Blanks as %20 (a "+" would reach the subject literally), Cyrillic as UTF-8.
void tst_AboutBox::mailAddressIsEncoded()
{
    const QUrl url = AuthorLinks::mailToAuthorUrl();
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(),
             "mailto:author@example.org,quillmere@example.org?subject=Quillmere%20("
             "%D1%82%D0%B5%D0%BC%D1%83%20%D0%BD%D0%B5%20%D0%BC%D0%B5%D0%BD%D1%8F%D0%B9%D1%82%D0%"
             "B5)");
    QCOMPARE(url.query(QUrl::FullyDecoded), "subject=Quillmere (тему не меняйте)");
    // The site link is the site address text exactly as AuthorInfo holds it.
    QCOMPARE(AuthorLinks::authorSiteUrl().toString(), AuthorInfo::SiteAddress);
}

void tst_AboutBox::texts()
{
    TAboutBox box;
    // Labels are found by object name, so renaming one in the dialog breaks these checks.
    auto text = [&](const char *name) { return box.findChild<QLabel *>(name)->text(); };
    QCOMPARE(box.windowTitle(), "О программе");
    QCOMPARE(text("Label1"), "Редактор таблиц стилей");
    QCOMPARE(text("ProductName"), "Quillmere");
    QVERIFY(box.findChild<QLabel *>("ProductName")->font().bold());
    QCOMPARE(text("Copyright"), "Автор: " + AuthorInfo::AuthorName);
    QCOMPARE(text("Label2"), "e-mail: " + AuthorInfo::MailAddress);
    QCOMPARE(text("Label4"), "Home Page Quillmere");
    QCOMPARE(text("Label3"), AuthorInfo::SiteAddress);
    QCOMPARE(box.findChild<QLabel *>("Label2")->toolTip(), "Запуск вашей почтовой программы");
    QCOMPARE(box.findChild<QLabel *>("Label3")->toolTip(),
             "Информация об обновлениях и сопутствующие материалы");
    // A null pixmap would mean the icon was never drawn into the label.
    QVERIFY(!box.findChild<QLabel *>("ProgramIcon")->pixmap().isNull());
}

void tst_AboutBox::linksOpenMailAndSite()
{
    TAboutBox box;
    box.show();
    // Mouse clicks only reach the labels once the window is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QLabel *>("Label2"), Qt::LeftButton);
    QTest::mouseClick(box.findChild<QLabel *>("Label3"), Qt::LeftButton);
    QTest::mouseClick(box.findChild<QLabel *>("Label4"), Qt::LeftButton); // not a link
    // Only two URLs arrive, the mail label's and then the site label's. The click on Label4 adds
    // nothing.
    QCOMPARE(catcher.opened,
             (QList<QUrl>{AuthorLinks::mailToAuthorUrl(), AuthorLinks::authorSiteUrl()}));
    // The menu commands reach the same addresses.
    Integration::MailToAuthor();
    Integration::OpenAuthorSite();
    // Both menu commands add one URL each after the two clicks. The third URL, from the mail
    // command, equals the mail label's.
    QCOMPARE(catcher.opened.size(), 4);
    QCOMPARE(catcher.opened.at(2), AuthorLinks::mailToAuthorUrl());
}

void tst_AboutBox::okCloses()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *ok = box.findChild<QPushButton *>("OKButton");
    // Being the default button, OK also answers the Enter key.
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    // Closing through OK accepts the dialog rather than rejecting it.
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

// The menu command hands the running program and its picture to the association.
void tst_AboutBox::integrationCommandRegistersThisProgram()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Points the XDG data and config folders into the temporary home, so the registration writes
    // there instead of into the user's own folders.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    ScriptedPrompts prompts;
    // The only question is answered Yes, so the registration goes ahead.
    prompts.answers = {Prompts::Answer::Yes};
    const bool done = Integration::N36Click(prompts);
    // The variables are unset before the checks: a failed QVERIFY returns at once, and it would
    // otherwise leave them set for later tests.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(done);

    // The icon must land in the 128x128 hicolor folder and really load as a 128 by 128 image.
    const QImage icon(home.filePath("data/icons/hicolor/128x128/apps/quillmere.png"));
    QCOMPARE(icon.size(), QSize(128, 128));
    QFile entry(home.filePath("data/applications/quillmere.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The Exec line must quote the path of the running test binary and pass the file as %f.
    QVERIFY(entry.readAll().contains("\nExec=\"" +
                                     QCoreApplication::applicationFilePath().toUtf8() + "\" %f\n"));
}

QTEST_MAIN(tst_AboutBox)
#include "tst_aboutbox.moc"

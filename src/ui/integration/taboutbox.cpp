/*
 * Builds the about dialog: a sunken panel with the program icon, name, author and two link-styled
 * labels, and an OK button below it. The dialog filters the two link labels' events itself, and a
 * left-button release on one calls the Integration function that mails the author or opens the
 * author's site. Each time it is shown, the dialog is centred on the available area of its screen.
 */
#include "ui/integration/taboutbox.h"
#include "core/integration/authorinfo.h"
#include "ui/dialogs/hint.h"
#include "ui/integration/integration.h"
#include "ui/resources/quillmereicon.h"
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace qm::core;

namespace {

// Makes a label with an object name, optionally bold; the bold is applied to a copy of the label's
// own font, so its family and size stay.
QLabel *namedLabel(const QString &name, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Makes a label look like a link (underlined, blue, pointing-hand cursor) and gives it a hint; the
// label opens nothing itself, because the click is handled in eventFilter.
QLabel *linkLabel(const QString &name, const QString &text, const QString &hint)
{
    QLabel *label = namedLabel(name, text);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    setHint(label, hint);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));

    auto *Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // The icon label has no text; it only shows the 48-pixel program icon.
    auto *ProgramIcon = namedLabel(QStringLiteral("ProgramIcon"), QString());
    ProgramIcon->setPixmap(QPixmap::fromImage(quillmereIconImage(48)));
    Label2 =
        linkLabel(QStringLiteral("Label2"), QStringLiteral("e-mail: ") + AuthorInfo::MailAddress,
                  QStringLiteral("Запуск вашей почтовой программы"));
    Label3 = linkLabel(QStringLiteral("Label3"), AuthorInfo::SiteAddress,
                       QStringLiteral("Информация об обновлениях и сопутствующие материалы"));
    // With the dialog installed as their filter, both labels' events pass through eventFilter
    // below.
    for (QLabel *link : {Label2, Label3})
        link->installEventFilter(this);

    auto *grid = new QGridLayout(Panel1);
    // The icon spans rows 0 and 1 of column 0, beside the two title lines; rows 2 to 5 span both
    // columns.
    grid->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(
        namedLabel(QStringLiteral("Label1"), QStringLiteral("Редактор таблиц стилей"), true), 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("ProductName"), AuthorInfo::ProductName, true), 1, 1);
    grid->addWidget(
        namedLabel(QStringLiteral("Copyright"), QStringLiteral("Автор: ") + AuthorInfo::AuthorName),
        2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("Label4"), QStringLiteral("Home Page Quillmere")), 4,
                    0, 1, 2);
    grid->addWidget(Label3, 5, 0, 1, 2);
    // Column 1 takes all extra width, so the icon column keeps its natural width.
    grid->setColumnStretch(1, 1);

    auto *OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *all = new QVBoxLayout(this);
    all->addWidget(Panel1);
    all->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Starting size only; the layout still enforces its own minimum.
    resize(298, 208);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts as a click; the static_cast holds because a
    // MouseButtonRelease event is a QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label2)
            Integration::MailToAuthor();
        else if (watched == Label3)
            Integration::OpenAuthorSite();
    }
    // Every event is passed on, clicks included, so the labels keep their normal handling.
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Example: available area 1920×1040 has centre (959,519), a 298×208 rect has centre (148,103),
    // so the dialog moves to (811,416); with no screen the position is left alone.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

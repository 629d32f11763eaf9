/*
 * Holds the selector constructor's fixed vocabulary as function-local statics. Each is built on
 * its first call and returned by reference for the rest of the program. tagHelp and tagHint look
 * up a tag's explanation in any list of "TAG=text" lines they are given; tagSource is the list
 * built here.
 */
#include "core/dialogs/selectortags.h"

namespace qm::core {

namespace SelectorTags {

// Each line must be exactly "TAG=text", with the tag spelled in the same case the pages use,
// because tagHelp compares the prefix case-sensitively. A page tag with no line here gets "Нет
// справки". The first line explains choosing no tag, for bare class or id selectors.
const QStringList &tagSource()
{
    // One line per tag of the full list, "[none]" first: the tag, "=", the explanation.
    static const QStringList lines = {
        QStringLiteral("[none]=селектор не выбран, выбирайте для \"чистых\" классов или ID"),
        QStringLiteral("A=якорь (гиперссылка), лучше описывать с псевдоклассами"),
        QStringLiteral("ABBR=сокращенная форма (например, WWW, HTTP и т.д.)"),
        QStringLiteral("ACRONYM=акроним (например, WAC, радар и т.д.)"),
        QStringLiteral("ADDRESS=информация об авторе"),
        QStringLiteral("APPLET=апплет Java"),
        QStringLiteral("AREA=область клиентского изображения-карты"),
        QStringLiteral("B=полужирный текст"),
        QStringLiteral("BASE=базовый URI документа"),
        QStringLiteral("BASEFONT=базовый размер шрифта"),
        QStringLiteral("BDO=I18N BiDi over-ride"),
        QStringLiteral("BIG=большой текст"),
        QStringLiteral("BLOCKQUOTE=цитата"),
        QStringLiteral("BODY=тело документа"),
        QStringLiteral("BR=жесткий перевод строки"),
        QStringLiteral("BUTTON=кнопка"),
        QStringLiteral("CAPTION=заголовок таблицы"),
        QStringLiteral("CENTER=сокращение для DIV align=center"),
        QStringLiteral("CITE=цитата"),
        QStringLiteral("CODE=фрагмент компьютерного кода"),
        QStringLiteral("COL=столбец таблицы"),
        QStringLiteral("COLGROUP=группа столбцов таблицы"),
        QStringLiteral("DD=описание определения"),
        QStringLiteral("DEL=удаленный текст"),
        QStringLiteral("DFN=определение экземпляра"),
        QStringLiteral("DIR=список каталогов"),
        QStringLiteral("DIV=общий контейнер языка/стиля"),
        QStringLiteral("DL=список определений"),
        QStringLiteral("DT=определяемый термин"),
        QStringLiteral("EM=выделение"),
        QStringLiteral("FIELDSET=группа управляющих элементов формы"),
        QStringLiteral("FONT=локальное изменение шрифта"),
        QStringLiteral("FORM=интерактивная форма"),
        QStringLiteral("FRAME=вложенное окно"),
        QStringLiteral("FRAMESET=разделение окна"),
        QStringLiteral("H1=заголовок1"),
        QStringLiteral("H2=заголовок2"),
        QStringLiteral("H3=заголовок3"),
        QStringLiteral("H4=заголовок4"),
        QStringLiteral("H5=заголовок5"),
        QStringLiteral("H6=заголовок6"),
        QStringLiteral("HEAD=заголовок документа"),
        QStringLiteral("HR=горизонтальный разделитель"),
        QStringLiteral("HTML=корневой элемент документа"),
        QStringLiteral("I=курсив"),
        QStringLiteral("IFRAME=встроенное окно"),
        QStringLiteral("IMG=внедренное изображение"),
        QStringLiteral("INPUT=управляющий элемент формы"),
        QStringLiteral("INS=вставленный текст"),
        QStringLiteral("ISINDEX=запрос из одной строки"),
        QStringLiteral("KBD=текст, вводимый пользователем"),
        QStringLiteral("LABEL=текст метки поля формы"),
        QStringLiteral("LEGEND=описание набора полей"),
        QStringLiteral("LI=элемент списка"),
        QStringLiteral("LINK=не зависящая от устройства ссылка"),
        QStringLiteral("MAP=клиентское изображение-карта"),
        QStringLiteral("MENU=список меню"),
        QStringLiteral("META=общая метаинформация"),
        QStringLiteral("NOFRAMES=альтерн. контейнер для представления без фреймов"),
        QStringLiteral("NOSCRIPT=альтерн. контейнер для представления без скриптов"),
        QStringLiteral("OBJECT=общий внедренный объект"),
        QStringLiteral("OL=упорядоченный список"),
        QStringLiteral("OPTGROUP=группа опций"),
        QStringLiteral("OPTION=выбираемый элемент"),
        QStringLiteral("P=абзац"),
        QStringLiteral("PARAM=значение именованного свойства"),
        QStringLiteral("PRE=форматированный текст"),
        QStringLiteral("Q=короткая встроенная цитата"),
        QStringLiteral("S=перечеркнутый текст"),
        QStringLiteral("SAMP=пример вывода программы, скрипта и т.д."),
        QStringLiteral("SCRIPT=выражения скрипта"),
        QStringLiteral("SELECT=выбор варианта"),
        QStringLiteral("SMALL=мелкий текст"),
        QStringLiteral("SPAN=общий контейнер языка/стиля"),
        QStringLiteral("STRIKE=перечеркнутый текст"),
        QStringLiteral("STRONG=усиленное выделение"),
        QStringLiteral("STYLE=инфомрация о стиле"),
        QStringLiteral("SUB=нижний индекс"),
        QStringLiteral("SUP=верхний индекс"),
        QStringLiteral("TABLE=таблица"),
        QStringLiteral("TBODY=тело таблицы"),
        QStringLiteral("TD=ячейка данных таблицы"),
        QStringLiteral("TEXTAREA=текстовое поле из нескольких строк"),
        QStringLiteral("TFOOT=сноска таблицы"),
        QStringLiteral("TH=заголовок ячейки таблицы"),
        QStringLiteral("THEAD=заголовок таблицы"),
        QStringLiteral("TITLE=название документа"),
        QStringLiteral("TR=строка таблицы"),
        QStringLiteral("TT=шрифт пишущей машинки (моноширинный)"),
        QStringLiteral("U=подчеркнутый текст"),
        QStringLiteral("UL=неупорядоченный список"),
        QStringLiteral("VAR=экземпляр переменной или аргумента программы"),
    };
    // A reference to the one static list is returned, so callers may keep it and no copy is made
    // per call.
    return lines;
}

// Each tag string is split on exactly ", ", so a missing blank would merge two tags into one
// entry. A tag may sit on several pages: IMG is on the object and block pages, and DD is on the
// table, block and special pages. The first page repeats tagSource's tags in the same order.
const QList<TagPage> &tagPages()
{
    // The tag lists of the six pages, in tab order; the dialog puts "[none]" in front of each.
    static const QList<TagPage> pages = {
        {QStringLiteral("Все"), QStringLiteral("ListTagHTML"),
         QStringLiteral(
             "A, ABBR, ACRONYM, ADDRESS, APPLET, AREA, B, BASE, BASEFONT, BDO, BIG, BLOCKQUOTE, "
             "BODY, BR, BUTTON, CAPTION, CENTER, CITE, CODE, COL, COLGROUP, DD, DEL, DFN, DIR, "
             "DIV, DL, DT, EM, FIELDSET, FONT, FORM, FRAME, FRAMESET, H1, H2, H3, H4, H5, H6, "
             "HEAD, HR, HTML, I, IFRAME, IMG, INPUT, INS, ISINDEX, KBD, LABEL, LEGEND, LI, LINK, "
             "MAP, MENU, META, NOFRAMES, NOSCRIPT, OBJECT, OL, OPTGROUP, OPTION, P, PARAM, PRE, Q, "
             "S, SAMP, SCRIPT, SELECT, SMALL, SPAN, STRIKE, STRONG, STYLE, SUB, SUP, TABLE, TBODY, "
             "TD, TEXTAREA, TFOOT, TH, THEAD, TITLE, TR, TT, U, UL, VAR")
             .split(QStringLiteral(", "))},
        {QStringLiteral("Текст"), QStringLiteral("ListBox1"),
         QStringLiteral(
             "BODY, P, A, H1, H2, H3, H4, H5, H6, BR, HR, LI, OL, UL, CENTER, B, I, U, Q, S, "
             "STRIKE, STRONG, SUB, SUP, BIG, SMALL, ADDRESS, BLOCKQUOTE, CITE, CODE, SAMP")
             .split(QStringLiteral(", "))},
        {QStringLiteral("Таблица"), QStringLiteral("ListBox2"),
         QStringLiteral("TABLE, TBODY, TD, TR, THEAD, TFOOT, CAPTION, COL, COLGROUP, TH, DD")
             .split(QStringLiteral(", "))},
        {QStringLiteral("Объект"), QStringLiteral("ListBox3"),
         QStringLiteral("IMG, MAP, MENU, OBJECT, APPLET, AREA, BUTTON, FIELDSET, FORM, INPUT, "
                        "ISINDEX, LABEL, LEGEND, LINK, OPTGROUP, OPTION, VAR")
             .split(QStringLiteral(", "))},
        {QStringLiteral("Блок"), QStringLiteral("ListBox4"),
         QStringLiteral("DIV, SPAN, FRAME, FRAMESET, IFRAME, NOFRAMES, IMG, MAP, AREA, TEXTAREA, "
                        "CITE, CODE, DD, DEL, DFN, DIR, DL, DT, SAMP, STYLE, TITLE, HTML, META")
             .split(QStringLiteral(", "))},
        {QStringLiteral("Специальное"), QStringLiteral("ListBox5"),
         QStringLiteral("ABBR, ACRONYM, ADDRESS, BDO, DD, DEL, DFN, DIR, DL, DT, EM, HEAD, HTML, "
                        "INS, ISINDEX, KBD, LABEL, LEGEND, LINK, NOSCRIPT, PARAM, PRE, SCRIPT, "
                        "SELECT, STYLE, TITLE, TT, VAR")
             .split(QStringLiteral(", "))},
    };
    // The captions read All, Text, Table, Object, Block and Special. listName is the objectName of
    // the page's list and is kept apart from the tab text.
    return pages;
}

const QStringList &pseudoElements()
{
    // These are single-colon forms, which SelectorDraft appends to the selector text exactly as
    // written.
    static const QStringList items = {NoneItem, QStringLiteral(":first-letter"),
                                      QStringLiteral(":first-line"), QStringLiteral(":before"),
                                      QStringLiteral(":after")};
    // Both pseudo lists begin with NoneItem, which SelectorDraft treats as no choice and leaves
    // out of the text.
    return items;
}

const QStringList &pseudoClasses()
{
    // After "[none]" the entries are alphabetical. SelectorDraft re-applies a pseudo-class after a
    // name change only while pseudo-classes are enabled, and chooseTag enables them only for A.
    static const QStringList items = {NoneItem,
                                      QStringLiteral(":active"),
                                      QStringLiteral(":focus"),
                                      QStringLiteral(":hover"),
                                      QStringLiteral(":link"),
                                      QStringLiteral(":visited")};
    return items;
}

// Any list in the TAG=text form works, not only tagSource, which is why the source is passed in.
QString tagHelp(const QStringList &source, const QString &item)
{
    // The fallback stays when nothing matches, including for an empty item or one that is missing
    // from the source.
    QString help = QStringLiteral("Нет справки");
    // The '=' in the prefix keeps "B" from matching "BASE=" or "BIG=". For "B", only "B=полужирный
    // текст" matches, and the help becomes "полужирный текст".
    const QString prefix = item + QLatin1Char('=');
    // The loop does not stop at a match, so when lines repeat, the last one wins; each lookup
    // costs one pass over the whole list.
    for (const QString &line : source) {
        if (line.startsWith(prefix))
            help = line.mid(prefix.size());
    }
    return help;
}

QString tagHint(const QStringList &source, const QString &item)
{
    // The help is prefixed with a fixed label meaning "purpose of the tag in HTML"; for an unknown
    // item the hint ends in "Нет справки".
    return QStringLiteral("Назначение тега в HTML: ") + tagHelp(source, item);
}

} // namespace SelectorTags

} // namespace qm::core

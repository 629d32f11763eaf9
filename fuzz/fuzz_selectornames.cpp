// The selector constructor's collectors of ids and classes: every name that
// follows a "#" or "." in the existing selectors lands once in its list, the
// last found on top, and nothing else does.
#include "fuzzcheck.h"

#include "core/dialogs/selectorrules.h"

using namespace qm::core;

namespace {

bool isNameChar(QChar c)
{
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber() || c == u'-' || c == u'_';
    return c.isLetterOrNumber();
}

// Each name in order of first appearance, reversed.
QStringList expected(const QString &text, QChar marker)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != marker)
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && isNameChar(text.at(j)))
            ++j;
        const QString name = text.mid(i + 1, j - i - 1);
        if (!name.isEmpty() && !found.contains(name))
            found.append(name);
    }
    std::reverse(found.begin(), found.end());
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList names = input.split(u'\n');

    const QString existing = SelectorRules::existingSelectorsText(names);
    FUZZ_CHECK(existing == u' ' + names.join(u' '), fuzz::visible(existing));

    const SelectorRules::FoundNames found = SelectorRules::collectNames(existing);
    FUZZ_CHECK(found.ids == expected(existing, u'#'),
               fuzz::visible(existing) + "\nids " + fuzz::visible(found.ids));
    FUZZ_CHECK(found.classes == expected(existing, u'.'),
               fuzz::visible(existing) + "\nclasses " + fuzz::visible(found.classes));

    // A typed name goes on top once; an empty one changes nothing.
    for (const QString &name : names) {
        QStringList list = found.ids;
        const bool had = list.contains(name);
        SelectorRules::rememberName(list, name);
        if (name.isEmpty() || had)
            FUZZ_CHECK(list == found.ids, fuzz::visible(name));
        else
            FUZZ_CHECK(list.size() == found.ids.size() + 1 && list.first() == name,
                       fuzz::visible(name));
    }
    return 0;
}

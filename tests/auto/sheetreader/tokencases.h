#pragma once
// Sheets whose rule boundaries depend on CSS's tokens, and the entries each
// must read into. Shared by the reader's table test and the browser test of
// the preview, which checks that the rewritten text means the same to a
// browser. The cases are our own, modelled on the examples of CSS Syntax
// Level 3 (sections 4 and 5) and on the openings of framework sheets; no text
// is copied from either.
#include "core/sheet/sheetreader.h"

#include <QList>
#include <QStringList>

struct TokenCase
{
    const char *name;
    QStringList lines;
    // "style NAME", "block NAME" or "statement NAME", in sheet order.
    QStringList entries;
};

inline QList<TokenCase> allTokenCases()
{
    return {
        {"unquoted url holding a comment mark",
         {"a { background: url(a/*); }", "b { color: red }"},
         {"style a", "style b"}},
        {"unquoted url holding quotes and semicolons",
         {"a { background: url(data:image/svg+xml;utf8,%3Csvg xmlns='x'%3E); }", "b { }"},
         {"style a", "style b"}},
        {"escaped parenthesis in a url",
         {"a { background: URL(a\\)/*b.png) }", "b { }"},
         {"style a", "style b"}},
        {"quoted url holding a brace",
         {"a { background: url( \"x{.png\" ) }", "b { }"},
         {"style a", "style b"}},
        {"function whose name ends in url",
         {"a { b: xurl(/* ) } */ 1) }", "c { }"},
         {"style a", "style c"}},
        {"escaped quote in an attribute selector",
         {"[foo=\\\"] { color: red }", "b { color: blue }"},
         {"style [foo=\\\"]", "style b"}},
        {"escapes read as ever",
         {"h1\\{ { }", "[foo=\\{] { }", "\\@noat { }"},
         {"style h1\\{", "style [foo=\\{]", "style \\@noat"}},
        {"brace inside an at-rule's parentheses",
         {"@supports ({\"example\": 1}) {", "  a { color: red }", "}", "b { }"},
         {"block @supports ({\"example\": 1})", "style b"}},
        {"braces inside a function in an at-rule prelude",
         {"@supports (--element(\".x\", { \"minWidth\": 300 })) {", "  .x { color: red }", "}",
          "b { }"},
         {"block @supports (--element(\".x\", { \"minWidth\": 300 }))", "style b"}},
        {"closing brace inside square brackets",
         {"a { --x: [ } ]; color: red }", "b { }"},
         {"style a", "style b"}},
        {"comment inside a selector",
         {".in/**/side { color: red }", "a/* x */b { }"},
         {"style .in/**/side", "style a/* x */b"}},
        {"comment before a selector",
         {"/* c */ a { }", "/* d", "*/", "b { }"},
         {"style a", "style b"}},
        {"string ended by its line", {"a { content: \"x", "}", "b { }"}, {"style a", "style b"}},
        {"string going on after an escaped line break",
         {"a { content: \"x\\", "}\" }", "b { }"},
         {"style a", "style b"}},
        {"string cut by the line end in a selector",
         {"a(\"", "){ color: red }", "b { }"},
         {"style a(\")", "style b"}},
        {"quotes cut on two selector lines",
         {"'", "'/*", "{ }", "b { }"},
         {"style ' '/*", "style b"}},
        {"charset first, comments after it",
         {"@charset \"UTF-8\";", "/*!", " * Framework v5", " */", ":root,", "[data-theme=light] {",
          "  --blue: #0d6efd;", "}"},
         {"statement @charset \"UTF-8\";", "style :root,[data-theme=light]"}},
        {"import between comments",
         {"/* first */", "@import url(\"base.css\") screen;", "/* second */",
          "@import 'print.css' print;", "a { }"},
         {"statement @import url(\"base.css\") screen;", "statement @import 'print.css' print;",
          "style a"}},
        {"layer list and layer block",
         {"@layer reset, base;", "@layer base {", "  a { color: red }", "}"},
         {"statement @layer reset, base;", "block @layer base"}},
        {"namespace with an unquoted url",
         {"@namespace svg url(http://www.w3.org/2000/svg);", "svg|a { }"},
         {"statement @namespace svg url(http://www.w3.org/2000/svg);", "style svg|a"}},
        {"statement and rule on one line",
         {"@import \"a;b.css\"; a { color: red }"},
         {"statement @import \"a;b.css\";", "style a"}},
        {"semicolon in a selector ends nothing", {"a; b { }"}, {"style a; b"}},
        {"statement across lines",
         {"@import url(x.css)", "  screen and (orientation: landscape);", "a { }"},
         {"statement @import url(x.css)  screen and (orientation: landscape);", "style a"}},
    };
}

// The lines written back with every entry laid out, as if the user had
// changed each.
inline QStringList laidOut(const QStringList &lines)
{
    qm::core::HMassiv table = qm::core::LoadSheetIntoTable(lines);
    for (qm::core::StyleEntry &entry : table.styles)
        entry.markChanged();
    return qm::core::RebuildSheetLines(table);
}

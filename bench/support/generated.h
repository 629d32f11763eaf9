#pragma once
// Generated inputs of a given size for the benchmarks: a style sheet shaped
// like a framework's (Bootstrap 5: custom properties, utility classes, small
// components, media blocks, comments) and an HTML page minified into one line.
// Both are the same for the same size on every run.
#include <QByteArray>
#include <QRandomGenerator>

namespace bench {

inline QByteArray bootstrapLikeSheet(qsizetype bytes)
{
    static const char *const colours[] = {"primary", "secondary", "success", "info",
                                          "warning", "danger",    "light",   "dark"};
    static const char *const props[] = {"margin", "padding", "gap", "border-width", "font-size"};
    static const char *const sides[] = {"top", "right", "bottom", "left"};
    QRandomGenerator rng(20);
    QByteArray out;
    out.reserve(bytes + 4096);
    out += "@charset \"UTF-8\";\n/*!\n * A framework-like sheet, generated\n */\n";
    out += ":root,\n[data-bs-theme=light] {\n";
    for (const char *c : colours)
        out += QByteArray("  --bs-") + c + ": #" +
               QByteArray::number(rng.bounded(0x1000000), 16).rightJustified(6, '0') + ";\n";
    out += "  --bs-font-sans-serif: system-ui, -apple-system, \"Segoe UI\", Roboto, "
           "\"Helvetica Neue\", \"Noto Sans\", \"Liberation Sans\", Arial, sans-serif;\n}\n";
    int n = 0;
    while (out.size() < bytes) {
        const QByteArray k = QByteArray::number(n++);
        const char *colour = colours[rng.bounded(8)];
        switch (rng.bounded(10)) {
        case 0:
        case 1:
        case 2:
        case 3: { // utility classes: one declaration each
            const char *prop = props[rng.bounded(5)];
            const char *side = sides[rng.bounded(4)];
            out += QByteArray(".") + prop[0] + side[0] + "-" + k + " {\n  " + prop + "-" + side +
                   ": " + QByteArray::number(rng.bounded(6)) + "." +
                   QByteArray::number(rng.bounded(100)) + "rem !important;\n}\n";
            break;
        }
        case 4:
        case 5:
        case 6: { // a component variant
            out += QByteArray(".btn-") + colour + "-" + k + " {\n";
            out += QByteArray("  --bs-btn-color: #fff;\n  --bs-btn-bg: var(--bs-") + colour +
                   ");\n  --bs-btn-border-color: var(--bs-" + colour + ");\n";
            out += "  --bs-btn-hover-color: #fff;\n  --bs-btn-hover-bg: #" +
                   QByteArray::number(rng.bounded(0x1000000), 16).rightJustified(6, '0') +
                   ";\n  --bs-btn-focus-shadow-rgb: 49, 132, 253;\n";
            out += "  --bs-btn-active-color: #fff;\n  --bs-btn-disabled-opacity: 0.65;\n}\n";
            break;
        }
        case 7: { // a rule with plain properties and a selector list
            out += ".table-" + k + " > :not(caption) > * > *,\n.card-" + k + " .card-body {\n";
            out += "  padding: 0.5rem 0.5rem;\n  color: var(--bs-table-color-state, "
                   "var(--bs-table-color-type, var(--bs-table-color)));\n";
            out += "  background-color: var(--bs-table-bg);\n  border-bottom-width: "
                   "var(--bs-border-width);\n  display: flex;\n  margin-top: 4px;\n}\n";
            break;
        }
        case 8: { // a media block of a few rules
            out +=
                "@media (min-width: " + QByteArray::number(576 + 192 * rng.bounded(4)) + "px) {\n";
            for (int j = 0; j < 3; ++j)
                out +=
                    "  .col-md-" + k + "-" + QByteArray::number(j) +
                    " {\n    flex: 0 0 auto;\n    width: " + QByteArray::number(rng.bounded(100)) +
                    "%;\n  }\n";
            out += "}\n";
            break;
        }
        default: // a comment before a rule
            out += "/* Section " + k + ": " + colour + " */\n.text-bg-" + colour + "-" + k +
                   " {\n  color: #000 !important;\n  background-color: RGBA(var(--bs-" + colour +
                   "-rgb), var(--bs-bg-opacity, 1)) !important;\n}\n";
            break;
        }
    }
    return out;
}

// A page as servers send them today: the markup of a documentation page, one
// line, no line break at all.
inline QByteArray minifiedPage(qsizetype bytes)
{
    QByteArray out =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Docs</title>"
        "<link rel=\"stylesheet\" href=\"site.css\"><style>body{margin:0}.nav a{color:#800000}"
        "</style></head><body>";
    out.reserve(bytes + 1024);
    int n = 0;
    while (out.size() < bytes) {
        const QByteArray k = QByteArray::number(n++);
        out += "<section id=\"s" + k + "\"><h2 class=\"title\">Section " + k +
               "</h2><p class=\"text\">The quick brown fox jumps over the lazy dog, again and "
               "again, until the page is long enough. See <a href=\"page" +
               k +
               ".html#top\" title=\"Next\">the next page</a> or <code>body { margin: 0 }"
               "</code> for details.</p><ul class=\"nav\"><li><a href=\"a" +
               k + ".html\">One</a></li><li><a href=\"b" + k +
               ".html\">Two</a></li></ul><img src=\"pic.png\" alt=\"\"><br></section>";
    }
    return out + "</body></html>";
}

} // namespace bench

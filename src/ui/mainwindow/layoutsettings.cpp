/*
 * Reads and writes window layout values under key B of the SettingsStore. apply reads each named
 * value and, when it is present and valid, hands it to the main form, its panel layout, preview
 * binder or preview pane. store gathers the current values into one ordered list, writes them in
 * that order and then syncs.
 */
#include "ui/mainwindow/layoutsettings.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "ui/mainwindow/panellayout.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QCoreApplication>

using namespace qm::core;

namespace LayoutSettings {

namespace {
using Key = SettingsStore::Key;

bool has(SettingsStore &store, const char *name)
{
    return store.contains(Key::B, QLatin1String(name));
}

QVariant read(SettingsStore &store, const char *name)
{
    return store.value(Key::B, QLatin1String(name));
}

// Booleans are stored as 1 and 0.
int flag(bool on)
{
    return on ? 1 : 0;
}
} // namespace

void apply(TMainForm &form, SettingsStore &store)
{
    // Without key B (a first start, for instance) nothing is applied and the form keeps its design
    // layout.
    if (!store.keyExists(Key::B))
        return;
    if (has(store, "Maximized") && read(store, "Maximized").toBool())
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    // Pending events run here, so the maximised state is handled before the values after it are
    // applied.
    QCoreApplication::processEvents();
    if (has(store, "FloatPanel") && read(store, "FloatPanel").toBool())
        form.actions().FloatPanel->trigger();
    if (has(store, "AutoRefresh") && read(store, "AutoRefresh").toBool())
        form.preview()->actions().AutoRefreshAction->setChecked(true);
    if (has(store, "Viewer")) {
        bool ok = false;
        const int tab = read(store, "Viewer").toInt(&ok);
        // Viewer must parse as an integer from 0 through PreviewBinder::PreView; a stored -1 or
        // non-number is ignored.
        if (ok && tab >= 0 && tab <= PreviewBinder::PreView)
            form.previewBinder()->showStoredTab(tab);
    }
    if (has(store, "PanelListWidth")) {
        bool ok = false;
        const int width = read(store, "PanelListWidth").toInt(&ok);
        // Any width that parses as an integer is passed on.
        if (ok)
            form.panelLayout()->setPanelListWidth(width);
    }
    // The splitter always stands at the list's left edge: the layout keeps it there.
    if (has(store, "PHTMLHeight")) {
        bool ok = false;
        const int height = read(store, "PHTMLHeight").toInt(&ok);
        // A zero or negative height is ignored.
        if (ok && height > 0)
            form.setPhtmlHeight(height);
    }
}

void store(TMainForm &form, SettingsStore &store)
{
    // The list order is the write order.
    const QList<std::pair<const char *, QVariant>> values = {
        {"Maximized", flag(form.isMaximized())},
        {"FloatPanel", flag(form.actions().FloatPanel->isChecked())},
        {"AutoRefresh", flag(form.preview()->actions().AutoRefreshAction->isChecked())},
        {"Viewer", form.viewerTab()},
        {"TabPanel", form.panelTab()},
        {"HomePage", form.sheet().HomePageAddress()},
        {"PanelListWidth", form.panelLayout()->panelListWidth()},
        {"PHTMLHeight", form.phtmlHeight()},
    };
    for (const auto &[name, value] : values) {
        // On the first failed write the remaining values are not written and sync is not called.
        if (!store.setValue(Key::B, QLatin1String(name), value))
            return;
    }
    store.sync();
}

} // namespace LayoutSettings

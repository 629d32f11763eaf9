#include "panelmodel.h"

#include "declarationgenerator.h"

PanelModel::PanelModel(QObject *parent) : QObject(parent), familyItems_(FontFamilyItems({})) {}

QStringList PanelModel::DeclarationsToPanel(const QStringList &memoLines, bool textOnly)
{
    // The generator never rewrites the base-page style either; parsing it
    // would put its path below the marker and append a ";".
    bool basePage = false;
    for (const QString &line : memoLines)
        basePage = basePage || line.contains(QLatin1String("LINK_HTML="));
    if (textOnly || basePage) {
        state_ = ::ClearPanel(state_);
        enabled_ = false;
        emit panelChanged();
        return memoLines;
    }
    PanelResult r = ::DeclarationsToPanel(state_, memoLines, familyItems_);
    state_ = std::move(r.state);
    enabled_ = true;
    emit panelChanged();
    return r.lines;
}

void PanelModel::ClearPanel()
{
    state_ = ::ClearPanel(state_);
    emit panelChanged();
}

QStringList PanelModel::PanelToDeclarations(const QStringList &memoLines)
{
    const PanelState before = state_;
    QStringList lines = ::PanelToDeclarations(state_, memoLines);
    if (!(before == state_))
        emit panelChanged();
    return lines;
}

void PanelModel::setState(const PanelState &state)
{
    if (state == state_)
        return;
    state_ = state;
    emit panelChanged();
}

void PanelModel::setInstalledFonts(const QStringList &fonts)
{
    familyItems_ = FontFamilyItems(fonts);
}

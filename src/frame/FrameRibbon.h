#pragma once

class CCommandActions;
class CRibbonBar;

// The main frame's ribbon: the application button with its menu, the quick
// access toolbar, the tab-row elements, the categories HOME, DATABASE,
// SETTINGS, TOOLS and HELP, and the context group "CUSTOM SCRIPT EDITOR".
class CFrameRibbon {
public:
    static void Build(CRibbonBar& bar, const CCommandActions& actions);
    // Blue, the colour of the script editor's context group.
    static constexpr int kScriptEditorContextColour = 5;
};

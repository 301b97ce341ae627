#pragma once

// Texts of the ribbon and the menus. The resource tables give their commands'
// texts no string id of their own, so they are kept above the range of resource
// ids: a command's text at kCaptionBase + its command id, and the other texts
// (categories, panels, pop-up menus, labels) under the ids below.
namespace FrameText {
constexpr int kCaptionBase = 100000;
constexpr int CaptionOf(int commandId) {
    return kCaptionBase + commandId;
}

enum : int {
    // Ribbon categories and the application button's main category
    CategoryFile = 300001,
    CategoryHome,
    CategoryDatabase,
    CategorySettings,
    CategoryTools,
    CategoryHelp,
    CategoryContent,
    CategorySystem,
    // Ribbon panels
    PanelDatabaseOperations,
    PanelReportOperations,
    PanelOtherOperations,
    PanelClipboard,
    PanelMaintenance,
    PanelSecurity,
    PanelOperations,
    PanelBackupRestore,
    PanelGeneral,
    PanelView,
    PanelWindow,
    PanelApplications,
    PanelSupport,
    PanelSoftwareUpdates,
    PanelFontsText,
    PanelLoopsFields,
    PanelTabsPagination,
    PanelEditor,
    PanelVariables,
    PanelIfLoops,
    PanelMiscellaneous,
    // Labels of the application button and of ribbon buttons that differ from the menus'
    RecentDocuments,
    TransferLabel,
    PrintLabel,
    PrintButton,
    PrintSetupButton,
    WindowsButton,
    AboutButton,
    // Pop-up menus of the classic menus
    MenuFile,
    MenuEdit,
    MenuView,
    MenuMaintenance,
    MenuOptions,
    MenuTools,
    MenuHelp,
    MenuWindow,
    MenuDatabaseSecurity,
    MenuLanguage,
    // Messages
    WebAddressUnset,
};
} // namespace FrameText

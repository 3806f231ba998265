/*
 * Gathers the separate resource tables into one shared catalog and maps a dialog to its soft-key
 * bar.
 */
#include "resources/Catalog.h"

#include "resources/Resources.h"

namespace quillo::resources {

const platform::ResourceCatalog& Catalog() {
    // Built on the first call and shared by later ones; the language makes that first construction
    // safe between threads.
    static const platform::ResourceCatalog catalog(Dialogs(), Menus(), MenuBars(), Strings(), Images());
    return catalog;
}

int MenuBarOfDialog(int dialogId) {
    static constexpr struct {
        int dialog;
        int menuBar;
    } kBars[] = {
        {kReaderDialog, kReaderMenuBar},       {kAboutDialog, kAboutMenuBar},
        {kKeysDialog, kKeysMenuBar},           {kBookmarksDialog, kBookmarksMenuBar},
        {kFindDialog, kFindMenuBar},           {kGoToPageDialog, kOkCancelMenuBar},
        {kVoiceDialog, kVoiceMenuBar},         {kConverterDialog, kConverterMenuBar},
        {kFileBrowserDialog, kFileBrowserMenuBar}, {kFontDialog, kFontMenuBar},
        {kColorsDialog, kColorsMenuBar},       {kPresetNameDialog, kOkCancelMenuBar},
        {kTextParamsDialog, kParamsMenuBar},   {kStatusParamsDialog, kParamsMenuBar},
    };
    // Several dialogs may share a bar, as both params dialogs do; kSaveAudioDialog has no row, so
    // it yields 0.
    for (const auto& entry : kBars) {
        if (entry.dialog == dialogId) return entry.menuBar;
    }
    return 0;
}

}  // namespace quillo::resources

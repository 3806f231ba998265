/*
 * Owns at most one pop-up session and decides when it is destroyed. BeginMenu creates and opens
 * it, and TrackMenu also waits in the event loop until it closes. DropMenu and ReleaseClosedMenu
 * leave a tracked session in place, because TrackMenu still has to read its result before freeing
 * it.
 */
#include "platform/ui/MenuTracker.h"

#include "platform/ui/EventLoop.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

MenuTracker::MenuTracker(WindowSystem& system) : system_(system) {}

// Defined here because destroying the unique_ptr needs the complete MenuSession, which the header
// only forward-declares.
MenuTracker::~MenuTracker() = default;

void MenuTracker::Close() {
    if (menu_) menu_->Drop();
    menu_.reset();
}

MenuSession* MenuTracker::OpenMenu() const { return menu_ && menu_->IsOpen() ? menu_.get() : nullptr; }

void MenuTracker::ReleaseClosedMenu() {
    if (menu_ && !menu_->IsOpen() && !menu_->IsTracked()) menu_.reset();
}

MenuSession* MenuTracker::BeginMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source) {
    ReleaseClosedMenu();
    if (menu_) return nullptr;
    int position = 0;
    if (source) {
        // The position of the pop-up in the bar's menu, for kMsgInitMenuPopup.
        Menu& barMenu = source->GetMenu();
        for (int i = 0; i < barMenu.ItemCount(); ++i) {
            // Stays 0 when no sub-menu matches.
            if (barMenu.SubMenu(i) == &menu) position = i;
        }
    }
    menu_ = std::make_unique<MenuSession>(system_, menu, owner, anchor, alignLeft, position);
    menu_->SetSourceBar(source);
    menu_->Open();
    return menu_.get();
}

int MenuTracker::TrackMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source) {
    MenuSession* session = BeginMenu(menu, owner, anchor, alignLeft, source);
    if (!session) return 0;
    session->SetTracked(true);
    // Close can free the session while this loop runs, so menu_ is tested before use, here and for
    // the result, which is then 0.
    system_.Loop().RunUntil([this] { return !menu_ || !menu_->IsOpen(); });
    const int result = menu_ ? menu_->Result() : 0;
    menu_.reset();
    return result;
}

void MenuTracker::DropMenu() {
    if (!menu_) return;
    menu_->Drop();
    if (!menu_->IsTracked()) menu_.reset();
}

void MenuTracker::DropMenuOf(Window& window) {
    if (menu_ && (&menu_->Owner() == &window || IsInside(&menu_->Owner(), &window))) DropMenu();
}

}  // namespace quillo::platform

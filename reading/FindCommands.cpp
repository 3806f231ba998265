#include "reading/FindCommands.h"

#include <optional>

#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/WindowSystem.h"
#include "reading/BlockSearch.h"
#include "reading/BookState.h"
#include "reading/FindDialog.h"
#include "reading/SearchWait.h"
#include "settings/Settings.h"
#include "text/CharClasses.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

// GoToOffset shows the page from the start of the word at or before this many bytes ahead of a
// hit, so that the hit does not stand at the very top of the page.
constexpr std::int32_t kHitLeadIn = 20;

void ShowHit(ReaderContext& context, std::int32_t hit, std::int32_t length) {
    Page& page = context.page;
    if (hit < page.pageStart || hit + length > page.pageStart + page.pageLength) {
        GoToOffset(context.services.Paging(), hit < kHitLeadIn ? 0 : hit - kHitLeadIn);
    }
    page.highlightStart = hit - page.pageStart;
    page.highlightEnd = hit + length - page.pageStart;
    context.services.Repaint();
    if (page.highlightEnd > page.pageLength) {
        // A page too short to hold the match from its word's start (a large font): the page
        // begins at the hit itself.
        page.pageStart = hit;
        page.pageLength = 0;
        AdvanceAndLayOut(context.services.Paging());
        page.highlightStart = 0;
        page.highlightEnd = length;
        context.services.Repaint();
    }
}

}  // namespace

namespace {

NarrowString LowerCased(NarrowString text) {
    ToLowerText(text);
    return text;
}

}  // namespace

const NarrowString& ShownFindText(const Settings& settings) {
    // The typed text stands for the stored one only while they are the same search.
    const bool same = !settings.findTypedText.empty() &&
                      (settings.findCaseSensitive ? settings.findTypedText == settings.findText
                                                  : LowerCased(settings.findTypedText) == settings.findText);
    return same ? settings.findTypedText : settings.findText;
}

NarrowString NotFoundMessage(const NarrowString& text) { return "Search string \"" + text + "\" not found."; }

bool SearchStep(ReaderContext& context, bool* stopped) {
    const Settings& settings = context.settings;
    const SearchRequest request{settings.findText, settings.findCaseSensitive, settings.findReverse};
    Book& book = context.bookState.book;
    const platform::Window& owner = context.services.DialogOwner();
    platform::WindowSystem* system = owner.System();
    // The helper thread has the book and a copy of the cursor to itself until the step is over.
    std::int32_t cursor = context.findCursor;
    const WaitedSearch waited =
        WaitForSearch(system ? &system->GetDevice() : nullptr, owner,
                      [&](SearchControl& control) { return SearchBook(book, request, cursor, &control); });
    context.findCursor = cursor;
    if (stopped) *stopped = waited.outcome.end == SearchEnd::kCancelled;
    if (waited.outcome.end == SearchEnd::kFound) {
        ShowHit(context, waited.outcome.hit, static_cast<std::int32_t>(request.text.size()));
    }
    // What the desktop sent while the user waited (a close request, a new window size) is
    // routed now, after the page it finds.
    if (system) {
        for (const platform::InputEvent& event : waited.deferred) system->Input().RouteInput(event);
    }
    return waited.outcome.end == SearchEnd::kFound;
}

void FindStart(ReaderContext& context) {
    Settings& settings = context.settings;
    FindDialog dialog(WorkingToWide(ShownFindText(settings)), settings.findCaseSensitive, settings.findReverse);
    const int result = dialog.RunModal(&context.services.DialogOwner());
    // Either way the page is laid out again, which also takes away the last hit's highlight.
    Relayout(context.services.Paging());
    if (result != platform::kIdOk) return;

    const NarrowString typed = WideToWorking(dialog.Text());
    settings.findCaseSensitive = dialog.CaseSensitive();
    settings.findReverse = dialog.Reverse();
    settings.findText = typed;
    settings.findTypedText = typed;
    if (!settings.findCaseSensitive) ToLowerText(settings.findText);
    context.findCursor = context.page.pageStart;
    bool stopped = false;
    if (!SearchStep(context, &stopped) && !stopped) context.services.ShowMessage(NotFoundMessage(typed), false);
}

void FindNext(ReaderContext& context) {
    bool stopped = false;
    if (SearchStep(context, &stopped) || stopped) return;
    const NarrowString& text = context.settings.findText;
    context.services.ShowMessage(
        text.empty() ? NarrowString(kEmptySearchMessage) : NotFoundMessage(ShownFindText(context.settings)), false);
}

}  // namespace quillo

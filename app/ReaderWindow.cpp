#include "app/ReaderWindow.h"

#include <algorithm>
#include <cstdio>

#include "app/ClockTimer.h"
#include "app/DesktopKeys.h"
#include "app/HotKeys.h"
#include "app/RecentFiles.h"
#include "app/WelcomePage.h"
#include "render/PageRenderer.h"
#include "render/ReadAlongMark.h"
#include "render/StatusBar.h"
#include "settings/SettingsCodecs.h"
#include "platform/Keys.h"
#include "platform/system/PowerStatus.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "speech/SpeechBinding.h"
#include "speech/ReadAlong.h"
#include "speech/SentenceSteps.h"
#include "speech/SpeechCommands.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"
#include "voicing/SelfVoicing.h"

namespace quillo {

using platform::Message;

namespace {

PixelRect ToPixelRect(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// What only the window can do for a command, handed to every handler with the context.
class ReaderWindow::Services final : public ReaderServices {
public:
    explicit Services(ReaderWindow& window) : window_(window) {}

    platform::Window& DialogOwner() override { return window_; }
    PageContext Paging() override { return window_.Paging(); }
    void Repaint() override { window_.Repaint(); }
    void RotateFonts() override { window_.ApplyRotatedFonts(); }
    void ShowMessage(const NarrowString& text, bool errorIcon) override { window_.ShowMessage(text, errorIcon); }
    void OpenBook(const WideString& path) override { window_.OpenBook(path); }
    std::optional<WideString> BrowseForFile(const WideString& initialPath) override {
        if (!window_.fileBrowser_) return std::nullopt;
        return window_.fileBrowser_(initialPath);
    }
    void AutoDetectBookCodePage() override { window_.AutoDetectBookCodePage(); }
    bool IsFullScreen() const override { return window_.fullScreen_; }
    void ToggleFullScreen() override { window_.ToggleFullScreen(); }
    void ReplaceKeyMap(const KeyMap& keyMap) override {
        // The keys registered are those of the old map, so they are let go of before it goes.
        window_.UnregisterHotKeys();
        window_.settings_.keyMap = keyMap;
        window_.RegisterHotKeys();
    }
    void LockDevice() override {
        platform::WindowSystem* system = window_.System();
        if (system && system->Shell().GetTaskBar().IsCreated()) system->Input().Lock();
    }
    bool RunCommand(int id) override { return window_.RunCommand(id); }
    void EndReader(int result) override { window_.EndDialog(result); }

private:
    ReaderWindow& window_;
};

// The message map, tested in this order; every other message gets the dialog's default handling.
std::span<const platform::MessageMapEntry<ReaderWindow>> ReaderWindow::MessageMap() {
    static constexpr platform::MessageMapEntry<ReaderWindow> kMap[] = {
        {platform::kMsgDestroy, &ReaderWindow::OnDestroy},
        {platform::kMsgSetFocus, &ReaderWindow::OnSetFocus},
        {platform::kMsgKillFocus, &ReaderWindow::OnKillFocus},
        {platform::kMsgPaint, &ReaderWindow::OnPaint},
        {platform::kMsgEraseBackground, &ReaderWindow::OnEraseBackground},
        {platform::kMsgCommand, &ReaderWindow::OnMenuCommand},
        {platform::kMsgTimer, &ReaderWindow::OnTimer},
        {platform::kMsgInitMenuPopup, &ReaderWindow::OnInitMenuPopup},
        {platform::kMsgEnterMenuLoop, &ReaderWindow::OnEnterMenuLoop},
        {platform::kMsgExitMenuLoop, &ReaderWindow::OnExitMenuLoop},
        {platform::kMsgHotKey, &ReaderWindow::OnHotKey},
        {kSpeechNotifyMessage, &ReaderWindow::OnSpeechNotification},
        {platform::kMsgSetText, &ReaderWindow::OnSetText},
        {platform::kMsgKeyDown, &ReaderWindow::OnKeyDown},
        {platform::kMsgDisplayChange, &ReaderWindow::OnDisplayChange},
        {platform::kMsgTap, &ReaderWindow::OnTap},
        {kVoicingMessage, &ReaderWindow::OnVoicing},
    };
    return kMap;
}

ReaderWindow::ReaderWindow()
    : Dialog({resources::kReaderDialog, resources::kReaderMenuBar}), services_(std::make_unique<Services>(*this)), statusBitmaps_(LoadStatusBitmaps()) {
    speech_.spokenWordChanged = [this] { MoveReadAlongMark(); };
    voicing_ = std::make_unique<SelfVoicing>(*this, [this] { return Context(); }, [this] { return StatusFacts(); });
}

ReaderWindow::~ReaderWindow() {
    voicing_.reset();
    // The engine goes first: it may still hold the window's handle for its notifications.
    speech_.engine.reset();
    FreeStatusBitmaps(statusBitmaps_);
}

std::optional<std::intptr_t> ReaderWindow::OnMessage(const Message& message) {
    const std::optional<std::intptr_t> answer = platform::DispatchMessage(*this, MessageMap(), message);
    // Speech starts, pauses, goes on and ends with a command (a menu choice, a soft key, a bound
    // key) or at the end of the book, which a speech notification tells: the status bar's mark
    // follows at once by a status-only repaint, unless a complete one is due anyway. (Asking the
    // engine moves its events on, so it is asked only then.)
    const bool mayChangeSpeech = message.id == platform::kMsgCommand || message.id == platform::kMsgHotKey ||
                                 message.id == platform::kMsgKeyDown || message.id == kSpeechNotifyMessage;
    if (mayChangeSpeech && IsCreated() && !NeedsPaint() && ShownSpeechMark() != paintedSpeechMark_) {
        statusOnlyRepaint_ = true;
        Invalidate(false);
        Update();
        if (paintedSpeechMark_ == SpeechMark::kSpeaking) TellNoSoundOnce();
    }
    return answer;
}

platform::Device* ReaderWindow::GetDevice() const {
    platform::WindowSystem* system = System();
    return system ? &system->GetDevice() : nullptr;
}

// ---- Start-up and exit

bool ReaderWindow::OnOpen() {
    platform::WindowSystem* system = System();
    menuBar_ = GetMenuBar();
    if (!system || !menuBar_) return false;
    // On the desktop the window takes the Back key (Escape) itself, which then only leaves
    // full-screen mode (HotKeys.h).
    menuBar_->SetBackKeyOverride(fullScreen_ || !backKeyEndsReader_);
    platform::WaitCursor wait(*this);

    rects_ = MeasureFullScreenRects(ScreenRect(), menuBar_->ScreenRect(), system->Shell().ScreenBounds());

    const StatusFont status = CreateStatusFont(system->GetDevice().Profile().dpi);
    statusDescription_ = status.font.Description();
    statusFontHeight_ = status.height;

    ReaderContext context = Context();
    StartUpBinding speechBinding(context);
    const LoadedSettings loaded = LoadSettings(settings_, configFile_, platform::ConfigFilePath(), &speechBinding);
    // A fixed code page is the conversion of every book from now on; Auto decides per book.
    SetSourceCodePage(bookState_.book, settings_.codePage);
    SetText(loaded.windowTitle);
    // The desktop hears of the title even when it is the one the window was made with.
    platform::SetDesktopTitle(*this, DesktopTitle(Text()));
    platform::SetDesktopIcon(*this, resources::kProgramIcon);
    // The window comes back at its size of the last run; the shell re-sizes the windows and the
    // display-change handler measures the rectangles again, before anything is laid out.
    platform::ResizeScreen(*this, settings_.windowSize.width, settings_.windowSize.height);
    RememberWindowSize();

    fonts_ = quillo::RotateFonts(settings_.textFont, statusDescription_, settings_.orientation);

    RegisterHotKeys();
    voicing_->Start();

    // The book open at the last exit comes back at its saved page. The title was set from it
    // above, and the recent files stay as they were read. Loading the settings kept the path only
    // when the file exists; should it have gone since, opening it fails and no book is open.
    if (!loaded.bookPath.empty()) {
        bookState_.book.bookPath = loaded.bookPath;
        if (bookState_.book.file.Open(loaded.bookPath, u"rb")) {
            if (settings_.codePage == kAuto) AutoDetectBookCodePage();
            LoadBookState(bookState_, page_.pageStart);
            AdvanceAndLayOut(Paging());
        } else {
            ClearBookState(bookState_, page_.pageStart, page_.pageLength);
        }
    }
    // Without a book the page welcomes the reader.
    sample_ = InstalledSample();
    welcomeText_ = WelcomePageText(sample_.has_value());
    if (!HasOpenBook(bookState_.book)) AdvanceAndLayOut(Paging());

    ArmClockTimer();
    return true;
}

void ReaderWindow::RememberWindowSize() {
    platform::Device* device = GetDevice();
    if (!device || fullScreen_) return;
    settings_.windowSize = {device->Profile().width, device->Profile().height};
}

std::optional<std::intptr_t> ReaderWindow::OnDisplayChange(const Message&) {
    platform::WindowSystem* system = System();
    if (!system || !menuBar_) return 0;
    // The shell has put the window and its soft-key bar where they go on the new screen: those are
    // the rectangles full-screen mode leaves and returns to from now on.
    rects_ = MeasureFullScreenRects(ScreenRect(), menuBar_->ScreenRect(), system->Shell().ScreenBounds());
    if (fullScreen_) ApplyFullScreen(true, *this, menuBar_, rects_);
    RememberWindowSize();
    // During start-up the fonts are not made yet; the start-up lays the page out itself.
    if (fonts_.textFont.IsValid()) Relayout();
    return 0;
}

std::optional<std::intptr_t> ReaderWindow::OnSetText(const Message&) {
    platform::SetDesktopTitle(*this, DesktopTitle(Text()));
    return std::nullopt;
}

std::optional<std::intptr_t> ReaderWindow::OnKeyDown(const Message& message) {
    const int key = static_cast<int>(message.wParam);
    // Enter on the welcome page opens the sample it offers.
    const bool opensSample = key == platform::kKeyAction && page_.blankPage && sample_ && !HasOpenBook(bookState_.book);
    const std::optional<int> step = SentenceStepKey(key, settings_.keyMap);
    const std::optional<int> command = DesktopKeyCommand(key, settings_.keyMap);
    if (!step && !command && !opensSample) return std::nullopt;
    platform::WindowSystem* system = System();
    // Keys reach the window only while it is in front; a menu or a dialog takes them first.
    if (system && (system->Menus().OpenMenu() || system->Input().ActiveWindow() != this || !HasFocus())) return 0;
    if (opensSample) {
        OpenBook(*sample_);
        return 0;
    }
    // While the book is read aloud the arrows step by sentences; otherwise they page.
    ReaderContext context = Context();
    if (step && StepSentenceCommand(context, *step)) return 0;
    if (command) RunCommand(*command);
    return 0;
}

std::optional<std::intptr_t> ReaderWindow::OnTap(const Message& message) {
    platform::Device* device = GetDevice();
    const platform::Point point{platform::SignedLowWord(message.lParam), platform::SignedHighWord(message.lParam)};
    const std::optional<std::int32_t> offset = PageOffsetAt(PageLines(), point);
    const std::uint64_t now = device ? device->NowMs() : 0;
    // A double click: the second of two taps on the same character within the time.
    const bool second = offset && lastTap_.offset == offset && now - lastTap_.timeMs <= kDoubleTapMs;
    lastTap_ = {second ? std::nullopt : offset, now};
    if (second) {
        ReaderContext context = Context();
        SpeakFromWordCommand(context, *offset);
    }
    return 0;
}

std::optional<std::intptr_t> ReaderWindow::OnDestroy(const Message&) {
    voicing_->Stop();
    // A store that was never loaded (a failed start-up) has no path and writes nothing.
    SaveSettings(settings_, configFile_, bookState_.book.bookPath);
    SaveBookState(bookState_, page_.pageStart, [this](const NarrowString& text) { ShowMessage(text, false); });
    return std::nullopt;
}

void ReaderWindow::ArmClockTimer() {
    platform::Device* device = GetDevice();
    if (!device) return;
    KillTimer(kClockTimerId);
    SetTimer(kClockTimerId, ClockTimerPeriod(device->Now()));
}

// ---- Focus, menus and hot keys

std::optional<std::intptr_t> ReaderWindow::OnSetFocus(const Message&) {
    RegisterHotKeys();
    Invalidate(true);
    Update();
    return std::nullopt;
}

std::optional<std::intptr_t> ReaderWindow::OnKillFocus(const Message&) {
    UnregisterHotKeys();
    if (fullScreen_) ToggleFullScreen();
    return std::nullopt;
}

std::optional<std::intptr_t> ReaderWindow::OnInitMenuPopup(const Message& message) {
    if (!recentMenuStale_) return 0;
    if (platform::Menu* popup = platform::PopupMenuOf(message)) {
        RebuildRecentItems(*popup, resources::kFilePopupPosition, settings_.recentFiles);
    }
    recentMenuStale_ = false;
    return 0;
}

std::optional<std::intptr_t> ReaderWindow::OnEnterMenuLoop(const Message&) {
    // The keys work as usual inside the menu.
    UnregisterHotKeys();
    return 0;
}

std::optional<std::intptr_t> ReaderWindow::OnExitMenuLoop(const Message&) {
    recentMenuStale_ = true;
    RegisterHotKeys();
    return 0;
}

void ReaderWindow::RegisterHotKeys() {
    if (hotKeysRegistered_) return;
    RegisterKeyMapHotKeys(*this, settings_.keyMap);
    hotKeysRegistered_ = true;
}

void ReaderWindow::UnregisterHotKeys() {
    if (!hotKeysRegistered_) return;
    UnregisterKeyMapHotKeys(*this, settings_.keyMap);
    hotKeysRegistered_ = false;
}

std::optional<std::intptr_t> ReaderWindow::OnHotKey(const Message& message) {
    if (voicing_->OnHotKey(platform::HotKeyOf(message).key)) return 0;
    ReaderContext context = Context();
    quillo::OnHotKey(context, platform::HotKeyOf(message).key);
    return 0;
}

// ---- Timer

std::optional<std::intptr_t> ReaderWindow::OnTimer(const Message& message) {
    if (platform::TimerOf(message) != kClockTimerId) return 0;
    statusOnlyRepaint_ = true;
    Invalidate(false);
    Update();
    ArmClockTimer();
    return 0;
}

// ---- Speech

std::optional<std::intptr_t> ReaderWindow::OnSpeechNotification(const Message&) {
    ReaderContext context = Context();
    HandleSpeechNotification(context);
    return 0;
}

void ReaderWindow::AttachSpeechEngine(std::unique_ptr<SpeechEngine> engine) {
    speech_.engine = std::move(engine);
    if (speech_.engine && IsCreated()) speech_.engine->SetNotify(PostSpeechNotification(*this));
}

void ReaderWindow::SetSpeechProvider(SpeechProvider provider) { speech_.provider = std::move(provider); }

SpeechEngine* ReaderWindow::InterfaceEngine() const { return voicing_->Engine(); }

std::optional<std::intptr_t> ReaderWindow::OnVoicing(const Message& message) {
    voicing_->OnMessage(message.wParam);
    return 0;
}

void ReaderWindow::StopSpeech() {
    ReaderContext context = Context();
    quillo::StopSpeech(context);
}

// ---- Painting

std::optional<std::intptr_t> ReaderWindow::OnEraseBackground(const Message&) {
    // Painting is double-buffered: the paint fills the whole window itself.
    return 1;
}

PageGeometry ReaderWindow::Geometry() const {
    const std::int32_t fontHeight = fonts_.textFont.IsValid() ? fonts_.textFont.CharHeight()
                                                              : CharacterHeight(settings_.textFont.height);
    // Automatic margins follow the window's size, as the Text dialog shows them.
    const platform::Rect window = ScreenRect();
    return ComputePageGeometry({ToPixelRect(ClientRect()), settings_.orientation, settings_.showPane,
                                statusBitmaps_.StripThickness(), fontHeight,
                                MarginsOnScreen(settings_.margins, window.Width(), window.Height())});
}

namespace {

StatusInfo GatherStatusInfo(const Settings& settings, const BookState& state, const Page& page,
                            platform::Device* device) {
    StatusInfo info;
    info.showBattery = settings.showBattery;
    info.pagesMode = settings.pagesMode;
    info.showTime = settings.showTime;
    info.batteryPercent = device ? device->BatteryPercent() : platform::kBatteryUnknown;
    info.pageIndex = PageIndex(state.book, page);
    info.pageCount = PageCount(state.book);
    info.pageStart = page.pageStart;
    info.pageLength = page.pageLength;
    info.bookSize = HasOpenBook(state.book) ? state.book.Size() : 0;
    if (device) {
        const platform::LocalTime now = device->Now();
        info.hour = now.hour;
        info.minute = now.minute;
    }
    return info;
}

}  // namespace

WideString ReaderWindow::CurrentStatusText() const { return StatusText(StatusFacts()); }

StatusInfo ReaderWindow::StatusFacts() const { return GatherStatusInfo(settings_, bookState_, page_, GetDevice()); }

std::optional<std::intptr_t> ReaderWindow::OnPaint(const Message&) {
    platform::PaintSession session = BeginPaint();
    StatusBarInput status{fonts_.statusFont, statusFontHeight_, statusBitmaps_};
    status.orientation = settings_.orientation;
    status.showPane = settings_.showPane;
    status.showProgress = settings_.showProgress;
    status.pageHasBookmark = HasOpenBook(bookState_.book) &&
                             PageHasBookmark(bookState_.bookmarks, page_.pageStart, page_.pageLength);
    status.readMark = bookState_.readMark;
    status.info = GatherStatusInfo(settings_, bookState_, page_, GetDevice());
    // On a dark page the strip and the shell's bars follow the page's colours.
    status.colors = SchemeStatusColors(settings_.textColor, settings_.backColor);
    ApplyBarColors(status.colors);
    speechIcons_.Make(status.colors ? status.colors->text : platform::kBlack);
    status.speech = ShownSpeechMark();
    paintedSpeechMark_ = status.speech;
    status.speechIcons = &speechIcons_;
    const PaintInput input{session.area, PageLines(), status, &pageInk_};
    const bool full = !statusOnlyRepaint_;
    if (full) {
        ++fullPaints_;
    } else {
        ++statusPaints_;
    }
    quillo::Paint(session.canvas, input, statusOnlyRepaint_);
    if (full) {
        // The page was painted without the mark; its band goes in over it.
        drawnMark_ = ShownMark();
        for (const platform::Rect& rect : quillo::MoveReadAlongMark(session.canvas, input.page, {}, drawnMark_)) {
            pageInk_.Add(rect);
        }
    }
    return 0;
}

PageLinesInput ReaderWindow::PageLines() const {
    return {page_,           Geometry(), settings_.orientation, fonts_.textFont, fonts_.widths, settings_.textColor,
            settings_.backColor};
}

MarkRange ReaderWindow::ShownMark() const {
    if (!settings_.readAlong) return {};
    const Book& book = bookState_.book;
    const SpokenWord shown = ShownPartOf(speech_.spokenWord, page_, HasOpenBook(book) ? book.Size() : 0);
    if (shown.IsNone()) return {};
    return {shown.start - page_.pageStart, shown.start - page_.pageStart + shown.length};
}

void ReaderWindow::MoveReadAlongMark() {
    // A complete paint still to come draws the mark where it is by then.
    if (!IsCreated() || NeedsPaint()) return;
    const MarkRange now = ShownMark();
    if (now == drawnMark_) return;
    platform::PaintSession session = BeginPaint();
    const std::vector<platform::Rect> rects = quillo::MoveReadAlongMark(session.canvas, PageLines(), drawnMark_, now);
    drawnMark_ = now;
    for (const platform::Rect& rect : rects) pageInk_.Add(rect);
    ++markMoves_;
    markRects_ += static_cast<int>(rects.size());
    maxMarkRects_ = std::max(maxMarkRects_, static_cast<int>(rects.size()));
    // Only the two words' rectangles go to the screen.
    UpdateArea(rects);
}

void ReaderWindow::Repaint() {
    // A complete repaint replaces any status-only repaint still pending.
    statusOnlyRepaint_ = false;
    Invalidate(true);
    Update();
}

// ---- Page

ReaderContext ReaderWindow::Context() {
    return ReaderContext{settings_, configFile_, bookState_, page_, findCursor_, speech_, *services_};
}

ReaderView ReaderWindow::View() const {
    return ReaderView{settings_,  configFile_,       bookState_,       page_,  findCursor_,
                      speech_,    fullScreen_,       hotKeysRegistered_, recentMenuStale_, rects_,
                      menuBar_,   fonts_,            statusFontHeight_,  fullPaints_,      statusPaints_,
                      {markMoves_, markRects_, maxMarkRects_}};
}

void ReaderWindow::ApplyRotatedFonts() {
    fonts_ = quillo::RotateFonts(settings_.textFont, statusDescription_, settings_.orientation);
}

PageContext ReaderWindow::Paging() {
    const PageGeometry geometry = Geometry();
    LineFormat format{fonts_.widths, geometry.lineWidth,
                      LayoutSettings{settings_.hyphenate, settings_.justify, settings_.smartText}};
    return PageContext{bookState_.book, page_, format, geometry.linesPerPage, services_.get(), welcomeText_};
}

void ReaderWindow::Relayout() { quillo::Relayout(Paging()); }

void ReaderWindow::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    ApplyFullScreen(fullScreen_, *this, menuBar_, rects_);
    if (menuBar_) menuBar_->SetBackKeyOverride(fullScreen_ || !backKeyEndsReader_);
    // On a desktop the window covers the whole desktop too; its new size comes back as a display
    // change, which lays the page out again for it.
    platform::SetDesktopFullScreen(*this, fullScreen_);
    // The page area changed size.
    Relayout();
}

// ---- Messages to the user

void ReaderWindow::ShowMessage(const NarrowString& text, bool errorIcon) {
    // A box that waits for the user is no time for the busy mark, which would sit over its
    // button (a warning about the book comes during start-up): the mark goes while the box is
    // shown and comes back after.
    const platform::WaitCursorPause pause(*this);
    platform::ShowMessageBox(this, WorkingToWide(text), u"",
                             platform::kMessageBoxOk | (errorIcon ? platform::kMessageBoxIconError : 0u));
}

// ---- Automation

void ReaderWindow::DescribeState(std::vector<std::pair<std::string, std::string>>& state) const {
    const Book& book = bookState_.book;
    const bool open = HasOpenBook(book);
    state.emplace_back("book", platform::DumpQuoted(platform::ToUtf8(book.bookPath)));
    state.emplace_back("pageStart", std::to_string(page_.pageStart));
    state.emplace_back("pageLength", std::to_string(page_.pageLength));
    state.emplace_back("bookSize", std::to_string(open ? book.Size() : 0));
    state.emplace_back("fullScreen", fullScreen_ ? "1" : "0");
    const platform::WindowSystem* system = System();
    state.emplace_back("locked", system && system->Input().IsLocked() ? "1" : "0");
    state.emplace_back("orientation", std::to_string(settings_.orientation));
    // What the settings dialogs change, in the text form the configuration file keeps.
    state.emplace_back("font", platform::DumpQuoted(platform::ToUtf8(WorkingToWide(FormatFont(settings_.textFont)))));
    state.emplace_back("textColor", std::to_string(settings_.textColor));
    state.emplace_back("backColor", std::to_string(settings_.backColor));
    state.emplace_back("colorPreset", platform::DumpQuoted(platform::ToUtf8(WorkingToWide(settings_.colorPreset))));
    state.emplace_back("textParams", FormatTextParams(settings_));
    state.emplace_back("statusParams", FormatStatusParams(settings_));
    state.emplace_back("codePage", CodePageName(settings_.codePage));
    const PageGeometry geometry = Geometry();
    const std::size_t shown =
        std::min<std::size_t>(static_cast<std::size_t>(geometry.linesPerPage), page_.layout.lines.size());
    state.emplace_back("lines", std::to_string(shown));
    for (std::size_t i = 0; i < shown; ++i) {
        const LayoutLine& line = page_.layout.lines[i];
        const std::int32_t first = line.offsets.empty() ? -1 : page_.pageStart + line.offsets.front();
        const std::int32_t last = line.offsets.empty() ? -1 : page_.pageStart + line.offsets.back();
        state.emplace_back("line", std::to_string(i) + " first=" + std::to_string(first) +
                                       " last=" + std::to_string(last) + " text=" +
                                       platform::DumpQuoted(platform::ToUtf8(WorkingToWide(line.text))));
    }
    const bool highlighted = page_.HasHighlight();
    state.emplace_back("highlightStart", std::to_string(highlighted ? page_.pageStart + page_.highlightStart : -1));
    state.emplace_back("highlightEnd", std::to_string(highlighted ? page_.pageStart + page_.highlightEnd : -1));
    state.emplace_back("status", platform::DumpQuoted(platform::ToUtf8(CurrentStatusText())));
    state.emplace_back("speech", SpeechStateName());
    state.emplace_back("speakPosition", std::to_string(speech_.cursor.speakPosition));
    if (settings_.readAlong) {
        const MarkRange mark = ShownMark();
        state.emplace_back("speakWord", mark.IsEmpty() ? std::string("-1,0")
                                                       : std::to_string(page_.pageStart + mark.start) + "," +
                                                             std::to_string(mark.end - mark.start));
    }
    state.emplace_back("bookmarks", std::to_string(bookState_.bookmarks.size()));
    int index = 0;
    for (const auto& [offset, text] : bookState_.bookmarks) {
        state.emplace_back("bookmark", std::to_string(index++) + " offset=" + std::to_string(offset));
    }
    state.emplace_back("readMark", bookState_.readMark ? "1" : "0");
    state.emplace_back("said", platform::DumpQuoted(platform::ToUtf8(voicing_->LastSaid())));
}

SpeechMark ReaderWindow::ShownSpeechMark() const {
    const std::string_view state = SpeechStateName();
    if (state == "speaking") return SpeechMark::kSpeaking;
    if (state == "paused") return SpeechMark::kPaused;
    return SpeechMark::kNone;
}

void ReaderWindow::TellNoSoundOnce() {
    platform::Device* device = GetDevice();
    if (toldNoSound_ || !device) return;
    const std::string note = device->Audio().NoDeviceNote();
    if (note.empty()) return;
    // Said on stderr too; in the window once a run, the first time the reader speaks unheard.
    toldNoSound_ = true;
    ShowMessage("No sound device (" + note + "): speech goes on without sound.", false);
}

void ReaderWindow::ApplyBarColors(const std::optional<StatusColors>& colors) {
    platform::WindowSystem* system = System();
    if (!system) return;
    platform::theme::BarColors bars;
    if (colors) {
        // The bars a shade darker than the strip, their text in the page's text colour.
        bars.bar = MixColors(settings_.backColor & 0xFFFFFF, colors->text, 20);
        bars.text = colors->text;
        bars.pressed = colors->text;
        bars.pressedText = bars.bar;
        bars.divider = colors->track;
    }
    system->Shell().SetBarColors(bars);
}

const char* ReaderWindow::SpeechStateName() const {
    SpeechEngine* engine = speech_.engine.get();
    if (!engine) return "idle";
    std::int32_t paused = 0;
    std::int32_t speaking = 0;
    engine->IsPaused(paused);
    if (paused == 1) return "paused";
    engine->IsSpeaking(speaking);
    return speaking == 1 ? "speaking" : "idle";
}

}  // namespace quillo

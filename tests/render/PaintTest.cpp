// The window's paint: a full repaint through the off-screen bitmap, the status-only repaint of the
// minute timer, and a real sample book laid out with the real layout code and fonts, drawn in all
// four orientations.
#include "render/PageRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "layout/Justification.h"
#include "platform/headless/HeadlessDevice.h"
#include "render/ReadAlongMark.h"
#include "tests/render/RenderTestSupport.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Rgb;

constexpr Color kProbe = Rgb(1, 2, 3);  // what the window showed before the paint
constexpr Color kStripGrey = Rgb(197, 197, 197);

// What the reader window owns and gathers for a paint, with the sample book laid out.
class ReaderPaint : public testing::Test {
protected:
    void Prepare(int width, int height, int orientation, bool showPane = true) {
        client_ = {0, 0, width, height};
        orientation_ = orientation;
        showPane_ = showPane;
        const StatusFont status = CreateStatusFont(test::kDpi);
        statusHeight_ = status.height;
        // The text font is pinned at 13 pixels: at that size the sample's 1000-byte window fills
        // less than the page, which the checks below rely on.
        platform::LogFont text = platform::StockSystemFont();
        text.height = -13;
        fonts_ = RotateFonts(text, status.font.Description(), orientation);
        geometry_ = ComputePageGeometry({{0, 0, width, height},
                                         orientation,
                                         showPane,
                                         bitmaps_.StripThickness(),
                                         CharacterHeight(fonts_.textFont.Description().height)});
        test::LayOutPage(sample_.book, page_, fonts_.widths, geometry_, pageStart_);
    }
    PaintInput Input() {
        StatusBarInput status{fonts_.statusFont, statusHeight_, bitmaps_};
        status.orientation = orientation_;
        status.showPane = showPane_;
        status.showProgress = showProgress_;
        status.pageHasBookmark = pageHasBookmark_;
        status.readMark = readMark_;
        status.info.batteryPercent = 87;
        status.info.pageIndex = PageIndex(sample_.book, page_);
        status.info.pageCount = PageCount(sample_.book);
        status.info.pageStart = page_.pageStart;
        status.info.pageLength = page_.pageLength;
        status.info.bookSize = sample_.book.Size();
        status.info.hour = 9;
        status.info.minute = 5;
        return {client_, {page_, geometry_, orientation_, fonts_.textFont, fonts_.widths, textColor_, backColor_},
                status};
    }
    Bitmap PaintWindow(bool statusOnly = false, Rect* copied = nullptr) {
        Bitmap window(client_.Width(), client_.Height(), kProbe);
        Canvas canvas(window);
        bool flag = statusOnly;
        const Rect result = Paint(canvas, Input(), flag);
        EXPECT_FALSE(flag);
        if (copied) *copied = result;
        return window;
    }

    test::SampleBook sample_{"russian-cp1251.txt"};
    StatusBitmaps bitmaps_ = LoadStatusBitmaps();
    Page page_;
    RotatedFonts fonts_;
    PageGeometry geometry_;
    Rect client_;
    int orientation_ = 0;
    std::int32_t pageStart_ = 0;
    std::int32_t statusHeight_ = 12;
    bool showPane_ = true;
    bool showProgress_ = true;
    bool pageHasBookmark_ = false;
    bool readMark_ = false;
    Color textColor_ = platform::kBlack;
    Color backColor_ = platform::kWhite;
};

TEST_F(ReaderPaint, FullRepaintFillsTheWholeClientAreaAndCopiesItAll) {
    backColor_ = Rgb(250, 245, 230);
    textColor_ = Rgb(60, 40, 20);
    Prepare(480, 588, 0);
    ASSERT_GT(page_.layout.lines.size(), 3u);
    Rect copied;
    const Bitmap window = PaintWindow(false, &copied);
    EXPECT_EQ(copied, client_);
    EXPECT_EQ(test::CountPixels(window, window.Bounds(), kProbe), 0);
    // The margins show the page colour, the strip lies along the bottom, and the text is in the
    // text colour.
    EXPECT_EQ(window.Pixel(1, 1), backColor_);
    EXPECT_EQ(window.Pixel(479, 588 - 22), backColor_);
    EXPECT_EQ(window.Pixel(0, 588 - 21), kStripGrey);
    EXPECT_GT(test::CountPixels(window, {3, 3, 477, 588 - 24}, textColor_), 200);
}

TEST_F(ReaderPaint, StatusOnlyRepaintCopiesTheStripAlone) {
    for (int q = 0; q < 4; ++q) {
        Prepare(480, 588, q);
        const Bitmap full = PaintWindow(false);
        Rect copied;
        const Bitmap window = PaintWindow(true, &copied);
        const Rect strips[4] = {{0, 567, 480, 588}, {459, 0, 480, 588}, {0, 0, 480, 21}, {0, 0, 21, 588}};
        EXPECT_EQ(copied, strips[q]) << q;
        // Outside the strip the window still shows what it showed; inside, what a full repaint
        // shows there.
        EXPECT_EQ(test::CountPixels(window, window.Bounds(), kProbe), 480 * 588 - copied.Width() * copied.Height()) << q;
        for (int y = copied.top; y < copied.bottom; ++y) {
            for (int x = copied.left; x < copied.right; ++x) {
                ASSERT_EQ(window.Pixel(x, y), full.Pixel(x, y)) << q << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ReaderPaint, HiddenPaneLeavesNoStripAndAStatusOnlyRepaintCopiesNothing) {
    Prepare(480, 588, 0, false);
    Rect copied{1, 1, 2, 2};
    const Bitmap idle = PaintWindow(true, &copied);
    EXPECT_TRUE(copied.IsEmpty());
    EXPECT_EQ(test::CountPixels(idle, idle.Bounds(), kProbe), 480 * 588);

    const Bitmap full = PaintWindow(false);
    EXPECT_EQ(test::CountPixels(full, full.Bounds(), kStripGrey), 0);
    EXPECT_EQ(test::CountPixels(full, full.Bounds(), Rgb(255, 230, 180)), 0);
    // The page reaches down to the bottom margin.
    EXPECT_EQ(geometry_.textRect.bottom, 588 - 3);
}

TEST_F(ReaderPaint, EmptyClientAreaPaintsNothing) {
    Prepare(480, 588, 0);
    client_ = {0, 0, 0, 0};
    Bitmap window(10, 10, kProbe);
    Canvas canvas(window);
    bool flag = true;
    EXPECT_TRUE(Paint(canvas, Input(), flag).IsEmpty());
    EXPECT_FALSE(flag);
    EXPECT_EQ(test::CountPixels(window, window.Bounds(), kProbe), 100);
}

TEST_F(ReaderPaint, EveryOrientationShowsTheSamePageTurned) {
    // On a client area turned with the page, each orientation's paint is the upright paint turned,
    // text, highlight, status text and icons alike. The progress line is left out: its pen
    // follows the pocket computer's rule of stopping short of a line's last point, which does
    // not turn with the page.
    showProgress_ = false;
    pageHasBookmark_ = true;
    readMark_ = true;
    Prepare(300, 400, 0);
    // A match from the end of one line into the next, in the first paragraph of several lines.
    const std::vector<LayoutLine>& lines = page_.layout.lines;
    std::size_t i = 0;
    while (i + 1 < lines.size() && (lines[i].offsets.size() < 8 || lines[i + 1].offsets.size() < 8)) ++i;
    ASSERT_LT(i + 1, lines.size());
    page_.highlightStart = lines[i].offsets[lines[i].offsets.size() - 4];
    page_.highlightEnd = lines[i + 1].offsets[5];
    const Page highlighted = page_;
    const Bitmap upright = PaintWindow();
    for (int q = 1; q < 4; ++q) {
        Prepare(q % 2 ? 400 : 300, q % 2 ? 300 : 400, q);
        ASSERT_EQ(page_.layout, highlighted.layout) << q;
        page_ = highlighted;
        const test::ImageDifference d = test::Compare(PaintWindow(), test::Turned(upright, q), 32);
        EXPECT_EQ(d.beyondTolerance, 0) << q << ": worst " << d.worst;
    }
}

// The page as a paint that fills the whole client area first draws it: the background, the status
// bar, then the lines.
Bitmap PaintedWhole(const PaintInput& input, int width, int height) {
    Bitmap window(width, height, kProbe);
    Canvas canvas(window);
    canvas.SetClip(input.clientRect);
    canvas.SetTextColor(input.page.textColor);
    canvas.FillRect(input.clientRect, input.page.backColor);
    DrawStatusBar(canvas, input.clientRect, input.status);
    DrawPageLines(canvas, input.page);
    return window;
}

TEST_F(ReaderPaint, APaintOverTheLastOneShowsWhatAFreshFrameShows) {
    // A page turn fills only what the last paint drew (and the status bar's side), drawing each line
    // right after the background under it is ready: the frame must come out as a whole fill and
    // the lines drawn over it would make it, in every orientation, after a match, a mark drawn over
    // the page, a change of colours and on a frame the ink was not drawn on.
    struct Case {
        int orientation;
        bool showPane;
        bool markFirst;      // something drawn over the first page and handed to the ink
        bool highlightFirst; // a match on the first page
        bool highlightNext;  // a match on the second page
        bool newColours;     // night colours for the second page
        bool otherFrame;     // the second page painted on another frame
    };
    const Case cases[] = {
        {0, true, false, false, false, false, false}, {1, true, false, false, false, false, false},
        {2, true, false, false, false, false, false}, {3, true, false, false, false, false, false},
        {0, false, false, false, false, false, false}, {3, false, false, false, true, false, false},
        {0, true, true, false, false, false, false},  {1, true, true, false, true, false, false},
        {2, true, false, false, true, false, false},  {0, true, false, true, false, false, false},
        {3, true, false, true, true, false, false},   {0, true, false, false, false, true, false},
        {2, true, true, false, false, true, false},   {0, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string name = "orientation " + std::to_string(c.orientation) + (c.showPane ? "" : " no pane") +
                                 (c.markFirst ? " mark" : "") + (c.highlightFirst ? " first match" : "") +
                                 (c.highlightNext ? " match" : "") +
                                 (c.newColours ? " colours" : "") + (c.otherFrame ? " other frame" : "");
        textColor_ = platform::kBlack;
        backColor_ = platform::kWhite;
        pageStart_ = 0;
        const int width = c.orientation % 2 ? 600 : 450;
        const int height = c.orientation % 2 ? 450 : 600;
        Prepare(width, height, c.orientation, c.showPane);
        // A match from a line long enough for it into the next one.
        auto highlight = [this] {
            const std::vector<LayoutLine>& lines = page_.layout.lines;
            std::size_t i = 0;
            while (i + 1 < lines.size() && (lines[i].offsets.size() < 10 || lines[i + 1].offsets.size() < 10)) ++i;
            ASSERT_LT(i + 1, lines.size());
            page_.highlightStart = lines[i].offsets[3];
            page_.highlightEnd = lines[i + 1].offsets[6];
        };
        if (c.highlightFirst) highlight();
        PageInk ink;
        Bitmap frame(width, height, kProbe);
        Canvas canvas(frame);
        bool flag = false;
        PaintInput first = Input();
        first.ink = &ink;
        Paint(canvas, first, flag);
        ASSERT_EQ(test::CountPixels(frame, frame.Bounds(), kProbe), 0) << name;
        if (c.markFirst) {
            const Rect mark{40, 50, 140, 75};
            canvas.FillRect(mark, Rgb(200, 200, 200));
            ink.Add(mark);
        }

        pageStart_ = page_.pageStart + page_.pageLength;
        if (c.newColours) {
            textColor_ = Rgb(200, 200, 200);
            backColor_ = Rgb(20, 20, 30);
        }
        Prepare(width, height, c.orientation, c.showPane);
        ASSERT_GT(page_.layout.lines.size(), 4u) << name;
        if (c.highlightNext) highlight();
        PaintInput second = Input();
        second.ink = &ink;
        Bitmap other(width, height, kProbe);
        Canvas otherCanvas(other);
        Paint(c.otherFrame ? otherCanvas : canvas, second, flag);

        const Bitmap expected = PaintedWhole(Input(), width, height);
        const Bitmap& painted = c.otherFrame ? other : frame;
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) differing += painted.Pixel(x, y) != expected.Pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << name;
    }
}

TEST_F(ReaderPaint, TheReadAlongBandAndATapFindAJustifiedLinesWordsWhereTheyAreDrawn) {
    // A justified line's words stand apart by its widened gaps; the band under a spoken word and
    // the word a tap lands on must be where the word's glyphs are, not where they would be on a
    // ragged line.
    Prepare(450, 600, 0);
    const std::vector<LayoutLine>& lines = page_.layout.lines;
    std::size_t i = 0;
    while (i < lines.size() && (lines[i].spread < 6 || GapCount(lines[i]) < 3)) ++i;
    ASSERT_LT(i, lines.size());
    const LayoutLine& line = lines[i];
    const Bitmap plain = PaintedWhole(Input(), 450, 600);

    // The line's words as ink: columns of its rows with dark pixels, apart by blank columns.
    const int top = geometry_.textRect.top + static_cast<int>(i) * geometry_.linePitch;
    std::vector<std::pair<int, int>> inkWords;  // [left, right) of each word's ink
    int blank = 3;
    for (int x = 0; x < 450; ++x) {
        bool inked = false;
        for (int y = top; y < top + geometry_.linePitch && !inked; ++y) inked = plain.Pixel(x, y) != backColor_;
        if (inked && blank >= 3) inkWords.emplace_back(x, x + 1);
        if (inked) inkWords.back().second = x + 1;
        blank = inked ? 0 : blank + 1;
    }
    // The same words by the line's characters.
    std::vector<std::pair<std::size_t, std::size_t>> textWords;
    for (std::size_t c = 0; c < line.text.size(); ++c) {
        if (line.text[c] == ' ') continue;
        if (c == 0 || line.text[c - 1] == ' ') textWords.emplace_back(c, c + 1);
        textWords.back().second = c + 1;
    }
    std::string runs; for (auto [a, b] : inkWords) runs += std::to_string(a) + "-" + std::to_string(b) + " ";
    ASSERT_EQ(inkWords.size(), textWords.size()) << runs << " line " << i;

    const PaintInput input = Input();
    for (std::size_t k = 0; k < textWords.size(); ++k) {
        const auto [first, end] = textWords[k];
        const MarkRange range{line.offsets[first], line.offsets[end - 1] + 1};
        const std::vector<Rect> band = ReadAlongRects(input.page, range);
        ASSERT_EQ(band.size(), 1u) << k;
        EXPECT_LE(band[0].left, inkWords[k].first) << "word " << k << " of " << line.text;
        EXPECT_GE(band[0].right, inkWords[k].second) << "word " << k << " of " << line.text;
        const std::optional<std::int32_t> tapped =
            PageOffsetAt(input.page, {(inkWords[k].first + inkWords[k].second) / 2, top + geometry_.linePitch / 2});
        ASSERT_TRUE(tapped.has_value()) << k;
        EXPECT_GE(*tapped, range.start) << "word " << k;
        EXPECT_LT(*tapped, range.end) << "word " << k;
    }
}

TEST_F(ReaderPaint, SampleBookPageInEveryOrientation) {
    // The window as the reader shows it on the headless device's 480×640 screen, between the task
    // bar and the soft-key bar, with the battery and the clock read from the device. The screens
    // are left in the temporary folder for a look.
    platform::HeadlessDevice device;
    device.SetBatteryPercent(87);
    device.SetLocalTime({2024, 3, 1, 9, 5, 30, 0});
    const Rect clientOnScreen{0, 26, 480, 640 - 26};
    pageHasBookmark_ = true;
    readMark_ = true;
    pageStart_ = 2000;  // part of the way in, so the progress line shows
    for (int q = 0; q < 4; ++q) {
        Prepare(clientOnScreen.Width(), clientOnScreen.Height(), q);
        page_.highlightStart = 40;
        page_.highlightEnd = 52;
        PaintInput input = Input();
        input.status.info.batteryPercent = device.BatteryPercent();
        input.status.info.hour = device.Now().hour;
        input.status.info.minute = device.Now().minute;
        device.Screen().Fill(kProbe);
        Canvas screen(device.Screen());
        Canvas window = screen.Child(clientOnScreen);
        bool statusOnly = false;
        EXPECT_EQ(Paint(window, input, statusOnly), client_);
        // The screen can be written as a picture; the file is the process's own and goes again.
        const std::string path =
            testing::TempDir() + std::to_string(::getpid()) + "-render-" + std::to_string(q) + ".png";
        EXPECT_TRUE(device.WriteScreenPng(path)) << path;
        std::remove(path.c_str());

        const Bitmap& shot = device.Screen();
        // Only the client area was painted.
        EXPECT_EQ(test::CountPixels(shot, shot.Bounds(), kProbe), 480 * 640 - 480 * 588) << q;
        // The page is full: it takes as much of the book as its lines need, more than 1000 bytes in
        // this small font, and ends with its last line.
        ASSERT_GT(static_cast<std::int32_t>(page_.layout.lines.size()), geometry_.linesPerPage) << q;
        EXPECT_GT(page_.pageLength, 1000) << q;
        EXPECT_EQ(page_.pageLength, page_.layout.lineEnds[static_cast<std::size_t>(geometry_.linesPerPage) - 1]) << q;
        // Ink lies inside the text rectangle and the strip only.
        const PixelRect& t = geometry_.textRect;
        const Rect text = Rect{t.left, t.top, t.right, t.bottom}.Offset(0, 26);
        const Rect strips[4] = {{0, 567, 480, 588}, {459, 0, 480, 588}, {0, 0, 480, 21}, {0, 0, 21, 588}};
        const Rect strip = strips[q].Offset(0, 26);
        const Rect ink = test::InkBox(shot, clientOnScreen, [](Color c) { return c != platform::kWhite; });
        const Rect allowed{std::min(text.left, strip.left), std::min(text.top, strip.top),
                           std::max(text.right, strip.right), std::max(text.bottom, strip.bottom)};
        EXPECT_EQ(allowed.Intersect(ink), ink) << q;
        EXPECT_GT(test::CountPixels(shot, text, platform::kBlack), 500) << q;
    }
}

}  // namespace
}  // namespace quillo

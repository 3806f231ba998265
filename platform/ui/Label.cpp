#include "platform/ui/Label.h"

#include "platform/ui/Theme.h"

namespace quillo::platform {

std::vector<std::u16string> WrapText(const Font& font, std::u16string_view text, int width) {
    std::vector<std::u16string> lines;
    std::u16string line;
    std::size_t i = 0;
    const auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    while (i < text.size()) {
        const char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            flush();
            // CR LF is one break; a lone CR or LF is one too.
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        std::size_t end = i;
        while (end < text.size() && text[end] == u' ') ++end;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\r' && text[end] != u'\n') ++end;
        std::u16string_view word = text.substr(i, end - i);
        if (!line.empty() && font.Measure(line) + font.Measure(word) > width) {
            flush();
            while (!word.empty() && word.front() == u' ') word.remove_prefix(1);
        }
        // A word longer than the whole width is cut where it must be.
        for (char16_t c : word) {
            if (!line.empty() && font.Measure(line) + font.Advance(c) > width && c != u' ') flush();
            line.push_back(c);
        }
        i = end;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void Label::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    canvas.FillRect(client, theme::kWindow);
    const Font& font = GetFont();
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    canvas.SetTextColor(TextColor());
    const std::vector<std::u16string> lines = WrapText(font, Text(), client.Width());
    // A one-line label is centred vertically; more lines start at the top.
    int y = lines.size() == 1 ? (client.Height() - font.Height()) / 2 : 0;
    if (y < 0) y = 0;
    for (const std::u16string& line : lines) {
        const int w = font.Measure(line);
        int x = 0;
        if (HasStyle(kLabelCenter)) x = (client.Width() - w) / 2;
        if (HasStyle(kLabelRight)) x = client.Width() - w;
        canvas.DrawText(font, {x, y}, line);
        y += font.Height();
    }
}

}  // namespace quillo::platform

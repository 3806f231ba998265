#include "convert/Fb2Labels.h"

#include <unordered_map>

namespace quillo {

namespace {

struct LabelRow {
    std::string_view tagText;
    Fb2Label label;
};

constexpr Fb2Label Text(std::string_view text) { return {Fb2LabelKind::kText, text}; }
constexpr Fb2Label kLine{Fb2LabelKind::kLineBreak, {}};
constexpr Fb2Label kParagraph{Fb2LabelKind::kParagraphBreak, {}};
constexpr Fb2Label kNothing{Fb2LabelKind::kNone, {}};

// The label texts are the reader's own and stand exactly as written, spelling included
// ("Annatation"): books converted earlier read the same as books converted now.
constexpr LabelRow kRows[] = {
    {"description", Text("Description:\n")},
    {"genre", Text("Genre: ")},
    {"author", Text("Author:\n")},
    {"first-name", Text("First name: ")},
    {"middle-name", Text("Middle Name: ")},
    {"last-name", Text("Last name: ")},
    {"nickname", Text("Nickname: ")},
    {"home-page", Text("Home page: ")},
    {"email", Text("E-mail: ")},
    {"book-title", Text("Book name: ")},
    {"annotation", Text("Annatation: ")},
    {"poem", Text("Poem\n")},
    {"epigraph", Text("Epigraph")},
    {"cite", Text("Cite\n")},
    {"text-author", Text("Text author: ")},
    {"keywords", Text("Keywords: ")},
    {"lang", Text("Language: ")},
    {"src-lang", Text("Source language: ")},
    {"translator", Text("Translator\n")},
    {"document-info", Text("About this document\n")},
    {"program-used", Text("Program used: ")},
    {"src-url", Text("Source URL: ")},
    {"src-ocr", Text("Source OCR: ")},
    {"id", Text("ID: ")},
    {"version", Text("Version: ")},
    {"history", Text("History\n")},
    {"publish-info", Text("Publish info\n")},
    {"book-name", Text("Book name: ")},
    {"publisher", Text("Publisher: ")},
    {"city", Text("City: ")},
    {"year", Text("Year: ")},
    {"isbn", Text("ISBN: ")},

    {"p", kLine},
    {"/p", kLine},
    {"title", kLine},
    {"/genre", kLine},
    {"/first-name", kLine},
    {"/middle-name", kLine},
    {"/nickname", kLine},
    {"/home-page", kLine},
    {"/email", kLine},
    {"/author", kLine},
    {"/book-title", kLine},
    {"/annotation", kLine},
    {"/epigraph", kLine},
    {"/v", kLine},
    {"/poem", kLine},
    {"/cite", kLine},
    {"/text-author", kLine},
    {"/keywords", kLine},
    {"/date", kLine},
    {"/lang", kLine},
    {"/src-lang", kLine},
    {"/translator", kLine},
    {"/title-info", kLine},
    {"/program-used", kLine},
    {"/src-url", kLine},
    {"/src-ocr", kLine},
    {"/id", kLine},
    {"/version", kLine},
    {"/history", kLine},
    {"/document-info", kLine},
    {"/book-name", kLine},
    {"/publisher", kLine},
    {"/city", kLine},
    {"/year", kLine},
    {"/isbn", kLine},
    {"/publish-info", kLine},
    {"/custom-info", kLine},

    {"empty-line/", kParagraph},
    {"/title", kParagraph},
    {"/description", kParagraph},
    {"/section", kParagraph},
    {"body", kParagraph},
    {"/body", kParagraph},

    // Listed so that the substring rules below do not catch them: "date/" contains "date".
    {"/last-name", kNothing},
    {"date/", kNothing},
};

struct SubstringRule {
    std::string_view part;
    Fb2Label label;
};

// Tried in this order when no row matches the whole tag text.
constexpr SubstringRule kSubstringRules[] = {
    {"a xlink:href", Text("link: ")},
    {"date", Text("Date: ")},
    {"custom-info", Text("Custom info\n")},
};

// Every tag of a book goes through this look-up, so the rows are hashed once.
const std::unordered_map<std::string_view, Fb2Label>& RowIndex() {
    static const std::unordered_map<std::string_view, Fb2Label> index = [] {
        std::unordered_map<std::string_view, Fb2Label> rows;
        rows.reserve(std::size(kRows) * 2);
        for (const LabelRow& row : kRows) rows.emplace(row.tagText, row.label);
        return rows;
    }();
    return index;
}

}  // namespace

Fb2Label Fb2LabelOf(std::string_view tagText) {
    const auto& index = RowIndex();
    if (const auto found = index.find(tagText); found != index.end()) return found->second;
    for (const SubstringRule& rule : kSubstringRules) {
        if (tagText.find(rule.part) != std::string_view::npos) return rule.label;
    }
    return kNothing;
}

}  // namespace quillo

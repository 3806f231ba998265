/*
 * Checks the default key table, the list of action names and the lookup from a name to its menu
 * command, each against a table written out by hand. The tests share no state. Position counts in
 * the key table: a saved key map holds action names alone, so the index of a row is what ties a
 * name to its key.
 */
#include "settings/KeyMap.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(KeyMap, DefaultHasTheSeventeenKeysInDeviceOrderAllUnbound) {
    const std::pair<std::int32_t, std::u16string> expected[] = {
        {48, u"Key '0'"}, {49, u"Key '1'"}, {50, u"Key '2'"}, {51, u"Key '3'"}, {52, u"Key '4'"},
        {53, u"Key '5'"}, {54, u"Key '6'"}, {55, u"Key '7'"}, {56, u"Key '8'"}, {57, u"Key '9'"},
        {119, u"Key '*'"}, {120, u"Key '#'"}, {38, u"Up"}, {40, u"Down"}, {37, u"Left"},
        {39, u"Right"}, {13, u"Action"}};
    const KeyMap keyMap = MakeDefaultKeyMap();
    // Stops the test on a different length, since the loop indexes both tables with i.
    ASSERT_EQ(keyMap.size(), std::size(expected));
    for (std::size_t i = 0; i < keyMap.size(); ++i) {
        EXPECT_EQ(keyMap[i].virtualKey, expected[i].first) << i;
        EXPECT_EQ(keyMap[i].keyName, expected[i].second) << i;
        EXPECT_EQ(keyMap[i].actionName, u"None") << i;
    }
}

TEST(KeyMap, ActionNamesAreTheSixteenInDialogOrder) {
    const ActionList expected = {u"None",         u"Next page",     u"Previous page", u"Open file",
                                 u"Speak",        u"Pause",         u"Stop",          u"Full-screen",
                                 u"Find",         u"Find next",     u"Add bookmark",  u"All bookmarks",
                                 u"Mark read",    u"Mark unread",   u"Lock",          u"Exit"};
    EXPECT_EQ(ActionNames(), expected);
}

TEST(KeyMap, ActionsRunTheirMenuCommands) {
    // None and Lock both carry command 0, so a 0 does not tell which action was chosen. The
    // numbers do not rise with the list either: Mark read is 32834 and Mark unread 32817.
    const std::pair<const char16_t*, int> cases[] = {
        {u"None", 0},          {u"Next page", 32786},     {u"Previous page", 32787}, {u"Open file", 32790},
        {u"Speak", 32793},     {u"Pause", 32794},         {u"Stop", 32795},          {u"Full-screen", 32804},
        {u"Find", 32806},      {u"Find next", 32807},     {u"Add bookmark", 32808},  {u"All bookmarks", 32809},
        {u"Mark read", 32834}, {u"Mark unread", 32817},   {u"Lock", 0},              {u"Exit", 32823}};
    for (const auto& [name, command] : cases) {
        const ActionInfo* action = FindAction(name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->command, command);
    }
}

// The match is exact and case-sensitive, and empty text is not taken for None.
TEST(KeyMap, AnUnknownOrMiscasedNameIsNoAction) {
    EXPECT_EQ(FindAction(u"Jump"), nullptr);
    EXPECT_EQ(FindAction(u"next page"), nullptr);
    EXPECT_EQ(FindAction(u""), nullptr);
}

}  // namespace
}  // namespace quillo

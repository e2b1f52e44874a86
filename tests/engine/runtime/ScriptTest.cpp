/*
 * Checks two parsers: ParseScript turns script text into a list of commands, and ParseRuntimeArgs
 * turns argv into options. Both hand back a result that carries either the parsed data or an error
 * text, and the tests feed them literals and read that result.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Script.h"

using namespace eng;

TEST(ScriptTest, ParsesEveryCommand) {
    auto r = ParseScript("# demo\nwait 1.5\ntap 540 960\ntap-object UI_Popup/button_Close\n"
                         "drag 100 200 300 400 0.5\nhold 10 20 2\nclock +86400\nclock -60\nfocus-lost\n"
                         "focus-gained\nscreenshot a.png\n\nquit\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 11u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(r.commands[0].seconds, 1.5);
    EXPECT_EQ(r.commands[2].text, "UI_Popup/button_Close");
    EXPECT_FLOAT_EQ(r.commands[3].x2, 300);
    EXPECT_DOUBLE_EQ(r.commands[6].seconds, -60);
    // Line numbers start at 1 and count the skipped lines too, so quit, the eleventh command,
    // reports 13.
    EXPECT_EQ(r.commands[10].line, 13);
}

TEST(ScriptTest, ATrailingCommentEndsTheCommand) {
    auto r = ParseScript("wait 2 # let the board settle\ntap-object UI_Popup/button_Close   #close it\n"
                         "  # an indented comment\nquit # done\ntype #1 fan\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 4u);
    EXPECT_DOUBLE_EQ(r.commands[0].seconds, 2);
    EXPECT_EQ(r.commands[1].text, "UI_Popup/button_Close");
    EXPECT_EQ(r.commands[2].kind, ScriptCommand::Kind::Quit);
    // Typed text is taken as written.
    EXPECT_EQ(r.commands[3].text, "#1 fan");
    // A comment does not hide a missing argument.
    EXPECT_FALSE(ParseScript("wait # 2\n").Ok());
}

TEST(ScriptTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"wait\n", "line 1: wait needs SECONDS"},          {"wait 1\ntap 1\n", "line 2: tap needs X Y"},
        {"jump 1 2\n", "line 1: unknown command 'jump'"},  {"clock 60\n", "line 1: clock needs +SECONDS"},
        {"drag 1 2 3 4\n", "line 1: drag needs"},          {"wait -1\n", "line 1: wait needs SECONDS >= 0"},
        {"quit now\n", "line 1: quit takes no arguments"},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.text);
        EXPECT_FALSE(r.Ok()) << c.text;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        // Commands before the bad line are dropped as well: "wait 1" in the second case is valid,
        // yet the list is empty.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(RuntimeArgsTest, FlagsParse) {
    const char* argv[] = {"q",          "--headless", "--frames", "60",       "--screenshot", "out.png",
                          "--data-dir", "D",          "--window", "720x1280", "--script",     "s.txt"};
    // The count includes the program name "q" and must match the array, which has no null pointer
    // at its end. The cast is there to fit the char** parameter.
    auto p = ParseRuntimeArgs(12, const_cast<char**>(argv));
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 60);
    EXPECT_EQ(p.options.screenshot, "out.png");
    EXPECT_EQ(p.options.width, 720);
    EXPECT_EQ(p.options.height, 1280);
    EXPECT_EQ(p.options.script, "s.txt");
    // The value of --window needs the WIDTHxHEIGHT form.
    const char* bad[] = {"q", "--window", "big"};
    EXPECT_FALSE(ParseRuntimeArgs(3, const_cast<char**>(bad)).error.empty());
    const char* unknown[] = {"q", "--fast"};
    EXPECT_FALSE(ParseRuntimeArgs(2, const_cast<char**>(unknown)).error.empty());
}

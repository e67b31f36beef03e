// Every Help of the program opens an anchor that its help page has, and the anchor leads on to a
// page about that dialog.
#include <filesystem>
#include <regex>

#include "resources/dialogs/datetime_ids.h"
#include "resources/dialogs/log_ids.h"
#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/options_ids.h"
#include "resources/dialogs/setting_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using headless::press;

// One way to ask for help. The scripts in dialogs are set up first, then message is sent to the
// main window with command as its wParam; a script presses its dialog's Help button and then
// closes the dialog. With no dialogs, the command itself must open the help.
struct HelpCase {
    const char* name;
    std::vector<std::pair<std::string, std::vector<headless::DialogAction>>> dialogs;
    UINT message;
    WPARAM command;
};

std::vector<HelpCase> help_cases() {
    constexpr int HELP_BUTTON = 998;
    // Options is reached through the setting dialog, so its case scripts both and sends the same
    // command, 118, as Setting does. Each script ends by closing its dialog, so that the command
    // can return to the test.
    return {
        {"contents", {}, WM_COMMAND, 5006},
        {"drop window", {}, WM_SYSCOMMAND, SC_DROP_HELP},
        {"New", {{"NEW", {press(IDC_NEW_HELP), press(IDCANCEL)}}}, WM_COMMAND, 119},
        {"Setting", {{"setting", {press(IDC_SETTING_HELP), press(IDCANCEL)}}}, WM_COMMAND, 118},
        {"Options",
         {{"setting", {press(IDC_SETTING_OPTIONS), press(IDCANCEL)}},
          {"OPTIONS", {press(IDC_OPTIONS_HELP), press(IDCANCEL)}}},
         WM_COMMAND,
         118},
        {"Receive Later", {{"datetime", {press(IDC_LATER_HELP), press(IDCANCEL)}}}, WM_COMMAND, 2101},
        {"download log", {{"DOWNLOG", {press(HELP_BUTTON), press(IDC_LOG_CLOSE)}}}, WM_COMMAND, 120},
    };
}

// The element with id `anchor` in `page`, up to its end tag's line.
std::string element_text(const std::string& page, const std::string& anchor) {
    // The closing quote is part of the search, so an anchor does not match a longer id that begins
    // with it. The text ends at the newline, so a link counts as the element's own only if it
    // stands on the same line as the id.
    const size_t at = page.find("id=\"" + anchor + "\"");
    return at == std::string::npos ? "" : page.substr(at, page.find('\n', at) - at);
}

class HelpContextsTest : public AppFixture {};

TEST_F(HelpContextsTest, each_help_opens_an_anchor_that_leads_to_its_page) {
    write_receive_list({"http://h/a.bin"});  // Receive Later wants an entry
    ASSERT_NE(start(), nullptr);
    for (const HelpCase& help : help_cases()) {
        SCOPED_TRACE(help.name);
        for (const auto& [dialog, actions] : help.dialogs) {
            headless::script_dialog(dialog, actions);
        }
        // The list of launched programs grows from case to case, so a case is judged by the one
        // launch it adds.
        const size_t before = headless::launched_programs().size();
        SendMessage(mainWindow, help.message, help.command, 0);
        pump();
        const auto launched = headless::launched_programs();
        ASSERT_EQ(launched.size(), before + 1);
        // The URL is the last argument of the latest launch. It is kept in a named string because
        // the smatch below refers into it.
        const std::string url = launched.back().back();
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(url, parts, std::regex("file://(/.*/)([^/#]+)(#(.*))?"))) << url;
        const std::string folderPath = parts[1], page = read_file(parts[1].str() + parts[2].str());
        ASSERT_FALSE(page.empty()) << url;
        // A URL without an anchor opens a whole page, and that the page exists was just checked.
        if (!parts[4].matched) {
            continue;
        }
        const std::string anchor = parts[4];
        const std::string element = element_text(page, anchor);
        ASSERT_FALSE(element.empty()) << url << " has no such anchor";
        std::smatch link;
        // The page name before the # may not be empty, so a link within the same page does not
        // count. The page it leads to must have an element with the same anchor name.
        ASSERT_TRUE(std::regex_search(element, link, std::regex("href=\"([^\"#]+)#([^\"]+)\""))) << element;
        EXPECT_EQ(link[2].str(), anchor);
        EXPECT_FALSE(element_text(read_file(folderPath + link[1].str()), anchor).empty())
            << link[1] << " does not have " << anchor;
    }
}

TEST(HelpPagesTest, every_link_between_the_pages_reaches_its_page_and_anchor) {
    const std::filesystem::path help = std::filesystem::path(QUORBEL_SOURCE_DIR) / "help";
    // A colon is not allowed in the first group, which leaves out links with a scheme such as
    // http:. That group is lazy so that the # part goes to the groups after it: a.html#b gives
    // a.html and b, where a greedy group would take in the whole text and leave the anchor
    // unchecked.
    const std::regex link("href=\"([^\":]*?)(#([^\"]*))?\"");
    size_t links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(help)) {
        if (entry.path().extension() != ".html") {
            continue;
        }
        // The regex iterator refers into this string, so it has to outlive the inner loop.
        const std::string page = read_file(entry.path());
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
             ++it) {
            // A link such as href="#b" names no page and means the page it stands on.
            const std::string target =
                (*it)[1].str().empty() ? entry.path().filename().string() : (*it)[1].str();
            const std::string targetPage = read_file(help / target);
            ++links;
            EXPECT_FALSE(targetPage.empty()) << entry.path().filename() << " links to " << target;
            if ((*it)[3].matched) {
                EXPECT_FALSE(element_text(targetPage, (*it)[3]).empty())
                    << entry.path().filename() << " links to " << (*it)[0];
            }
        }
    }
    // Without links the loops would check nothing and the test would pass, for example if the
    // pattern stopped matching.
    EXPECT_GT(links, 0u);
}

}  // namespace

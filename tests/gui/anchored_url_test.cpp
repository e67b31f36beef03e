// Help at its anchor: a file:// URL with a fragment goes to the browser through a forwarding page.
#ifdef QUORBEL_WITH_FLTK
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fltk/anchored_url.h"
#include "tests/support/temp_folder.h"

namespace {

using Argv = std::vector<std::string>;

// The runtime folder is set to a temporary one, and line by line the checks expect the page there
// as quorbel-help.html.
TEST(KeepingUrlFragment, opens_a_help_anchor_through_a_private_forwarding_page) {
    TempFolder folder;
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    const Argv opened =
        keeping_url_fragment({"xdg-open", "file:///usr/share/quorbel/help/index.html#context-30"});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "xdg-open");
    EXPECT_EQ(opened[1], folder.path("quorbel-help.html"));
    std::ostringstream page;
    page << std::ifstream(opened[1]).rdbuf();
    // The closing quote is part of the searched text: it shows that the fragment reached the page
    // whole and is the last thing in the attribute.
    EXPECT_NE(page.str().find("url=file:///usr/share/quorbel/help/index.html#context-30\""),
              std::string::npos)
        << page.str();
}

TEST(KeepingUrlFragment, leaves_other_commands_as_they_are) {
    // One reason per command to leave it alone: no fragment, no file scheme, another program than
    // xdg-open, an argument too many.
    for (const Argv& argv : {Argv{"xdg-open", "file:///help/index.html"}, Argv{"xdg-open", "http://host/a#b"},
                             Argv{"notepad", "file:///a#b"}, Argv{"xdg-open", "file:///a#b", "extra"}}) {
        EXPECT_EQ(keeping_url_fragment(argv), argv);
    }
}

TEST(ForwardingPage, quotes_what_would_end_the_attribute) {
    const std::string page = forwarding_page("file:///a\"b&c<d>#x");
    // The `#` has to stay as it is, or the browser would see no fragment.
    EXPECT_NE(page.find("url=file:///a&quot;b&amp;c&lt;d&gt;#x\""), std::string::npos) << page;
}

}  // namespace
#endif

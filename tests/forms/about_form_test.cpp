// The About window over fake controls: the version line, the maker's line and its look.
#include <gtest/gtest.h>

#include "forms/untAbout.h"
#include "support/fake_forms.h"

using namespace vantrel::forms;
using namespace vantrel::testing;

namespace {

struct AboutFormTest : ::testing::Test {
    FakeWindow window;
    FakeLabel Label2, LblDev;
    FakeAddressOpener opener;
    TfrmAbout form{window, Label2, LblDev, opener, "https://example.org/maker", "2.14.3"};
};

// The version line is the build's version after the table's caption, whatever that version is.
TEST_F(AboutFormTest, TheVersionLineShowsTheVersionItIsGiven) {
    EXPECT_EQ(Label2.text, "Version:          2.14.3");
}

TEST_F(AboutFormTest, TheLinkLookStaysUntilThePointerCrossesTheBareSurface) {
    form.ShowFromMenu();
    EXPECT_EQ(LblDev.look, LabelLook::Plain);
    form.LblDevMouseMove();
    EXPECT_EQ(LblDev.look, LabelLook::Link);
    // Hidden and shown again, the line keeps its look.
    form.Button1Click();
    EXPECT_FALSE(window.visible);
    form.ShowFromMenu();
    EXPECT_EQ(LblDev.look, LabelLook::Link);
    form.FormMouseMove();
    EXPECT_EQ(LblDev.look, LabelLook::Plain);
}

TEST_F(AboutFormTest, TheMakersLineOpensThePage) {
    form.LblDevClick();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/maker"}));
}

TEST_F(AboutFormTest, AboutWhileShownBringsTheSameWindowToTheFront) {
    form.ShowFromMenu();
    form.ShowFromMenu();
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.broughtToFront, 2);
}

}  // namespace

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "OptionsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Slider.h"
#include "settings/OptionsPages.h"

namespace rr::test {
namespace {

std::string GameFile(const std::string& rel) {
  std::ifstream in(std::string(RR_SOURCE_DIR) + "/content/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's options menu template on a canvas, as the garage holds it.
class OptionsMenuTemplate : public OptionsFixture {
 protected:
  void SetUp() override {
    OptionsFixture::SetUp();
    for (const char* t : {"templates/OptionsMenu.json", "templates/KeyBindingRows.json"}) content.Write(t, GameFile(t));
    LoadScene(R"({"format":1,"nodes":[{"name":"Canvas","components":[{"type":"Canvas"}],
                  "children":[{"template":"OptionsMenu","name":"Options"}]}]})");
  }
  Node& Page(const std::string& name) { return N("Canvas/Options/Pages/" + name); }
  void Tab(const std::string& name) { N("Canvas/Options/" + name + "Tab").Get<Button>()->Press(); }
};

TEST_F(OptionsMenuTemplate, TabsShowOnePageAtATime) {
  EXPECT_TRUE(Page("Sound").ActiveSelf());
  for (const char* p : {"Controls", "Graphics", "Display"}) EXPECT_FALSE(Page(p).ActiveSelf()) << p;
  Tab("Graphics");
  EXPECT_FALSE(Page("Sound").ActiveSelf());
  EXPECT_TRUE(Page("Graphics").ActiveSelf());
  EXPECT_EQ(N("Canvas/Options/Pages/Graphics/Preset").Get<DropDown>()->ShownText(), "Good")
      << "the graphics menu fills its lists when its page first opens";
  Tab("Display");
  EXPECT_EQ(N("Canvas/Options/Pages/Display/FrameCap").Get<DropDown>()->ShownText(), "60 fps");
  EXPECT_FALSE(Page("Graphics").ActiveSelf());
}

TEST_F(OptionsMenuTemplate, LeavingTheSoundPageStoresItsLevels) {
  N("Canvas/Options/Pages/Sound/Music").Get<Slider>()->SetValue(-6.0f);
  N("Canvas/Options/Pages/Sound/Master").Get<Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MasterVolume", 0.0f), 0.5f);
  EXPECT_FALSE(Prefs::HasKey("musicVolume"));
  Tab("Controls");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("musicVolume", 0.0f), -6.0f);
}

}  // namespace
}  // namespace rr::test

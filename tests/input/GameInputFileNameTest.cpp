#include "InputFixture.h"

namespace rr::test {
namespace {

// A modded "fileName" must not make the game read or write outside the data directory.
TEST_F(KeyBindingsFixture, AFileNameLeavingTheDataDirectoryIsRefused) {
  for (const char* name : {"../../escaped.settings", "/tmp/escaped.settings", ""}) {
    SCOPED_TRACE(name);
    nlohmann::json node = {{"name", "Controls"}, {"components", {{{"type", "GameInput"}, {"fileName", name}}}}};
    std::vector<ContentError> errors;
    std::shared_ptr<Node> parsed = Resources::ParseNode(node.dump(), "controls.json", &errors);
    ASSERT_TRUE(parsed);
    GameInput* input = engine.AddToScene(parsed).Get<GameInput>();
    Log::StartCapture();
    EXPECT_EQ(input->FilePath(), (dataDir / "input.settings").string());
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].text.find("is not a resource name"), std::string::npos);
  }
}

}  // namespace
}  // namespace rr::test

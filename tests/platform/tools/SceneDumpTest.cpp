/*
 * Checks the JSON that SceneDump makes of an engine's scenes. Each scene has a "content" part, in
 * the form of a scene file, and a "state" part, a flat list of nodes by path with their resolved
 * poses and flags. Small hand-built scenes pin down exact fields, number formatting and the error
 * for a file that cannot be written. The last test goes full circle: it loads a demo scene, dumps
 * it, writes the content back as the scene file, loads that and compares both parts through Near.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../engine/EngineTestTypes.h"
#include "platform/content/Resources.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/tools/SceneDump.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {
using nlohmann::json;

// Equal JSON, numbers within a small tolerance (Euler angles go through a rotation and back).
::testing::AssertionResult Near(const json& a, const json& b, const std::string& where = "") {
  // Numbers come before the type check because the library gives integers and floats different
  // types, and 2 must still match 2.0.
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // The tolerance is relative above 1 and absolute below: 400 may be off by 0.04, 0.5 by 0.0001.
    if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": " << x << " != " << y;
  }
  if (a.type() != b.type()) return ::testing::AssertionFailure() << where << ": " << a.dump() << " != " << b.dump();
  if (a.is_object()) {
    // Equal sizes, together with every key of a being found in b, mean the key sets are the same.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": keys differ";
    for (auto& [k, v] : a.items()) {
      if (!b.contains(k)) return ::testing::AssertionFailure() << where << ": no " << k;
      // The path grows on the way down, so a mismatch names its spot, such as
      // "state/1/position/0". The first difference ends the comparison.
      if (auto r = Near(v, b[k], where + "/" + k); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": lengths differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = Near(a[i], b[i], where + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << where << ": " << a.dump() << " != " << b.dump();
}

// Has no type description or registration, unlike Recorder, to show how the dump treats such a
// class.
class Unregistered : public Component {};

TEST(SceneDump, ShowsEveryNodeWithPathFlagsPoseAndEveryFieldOfItsComponents) {
  Engine engine;
  engine.OpenScene("Garage");
  Node& car = engine.CreateNode("Car");
  car.SetLocalPosition({1, 0, 0});
  car.SetLocalEulerAngles({0, 90, 0});
  car.SetLocalScale({2, 2, 2});
  Node& wheel = engine.CreateNode("Wheel", &car);
  wheel.SetLocalPosition({0, 0, 1});
  wheel.SetActive(false);
  Recorder& r = car.Add<Recorder>();
  r.label = "chassis";
  r.counter = 3;
  r.target = &wheel;
  // The empty handle is there to show up as null in the dumped list.
  r.list = {Handle<Node>(&car), Handle<Node>()};
  Recorder& off = wheel.Add<Recorder>();
  off.SetEnabled(false);
  car.Add<Unregistered>();

  json d = SceneDump::Build(engine);
  EXPECT_EQ(d["format"], 1);
  EXPECT_EQ(d["activeScene"], "Garage");
  ASSERT_EQ(d["scenes"].size(), 2u);
  EXPECT_EQ(d["scenes"][1]["name"], "KeptAcrossLoads");
  EXPECT_EQ(d["scenes"][1]["kept"], true);
  const json& scene = d["scenes"][0];
  EXPECT_EQ(scene["name"], "Garage");
  EXPECT_EQ(scene["buildIndex"], -1);

  const json& node = scene["content"]["nodes"][0];
  EXPECT_EQ(node["name"], "Car");
  EXPECT_TRUE(Near(node["rotation"], json{0, 90, 0}));
  ASSERT_EQ(node["components"].size(), 1u) << "an unregistered class cannot be authored, so content leaves it out";
  EXPECT_EQ(node["components"][0],
            (json{{"type", "Recorder"}, {"enabled", true}, {"label", "chassis"}, {"counter", 3},
                  {"target", "Car/Wheel"}, {"peer", nullptr}, {"list", {"Car", nullptr}}}));
  const json& child = node["children"][0];
  EXPECT_EQ(child["active"], false);
  EXPECT_EQ(child["components"][0]["enabled"], false);

  const json& state = scene["state"];
  ASSERT_EQ(state.size(), 2u);
  EXPECT_EQ(state[0]["path"], "Car");
  // State does list the component that content leaves out, at index 1 because it was added after
  // the Recorder.
  EXPECT_EQ(state[0]["components"][1]["type"], "(unregistered)");
  EXPECT_EQ(state[1]["path"], "Car/Wheel");
  EXPECT_EQ(state[1]["activeSelf"], false);
  EXPECT_EQ(state[1]["activeInHierarchy"], false);
  // The wheel's local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0),
  // then moved by the car's (1, 0, 0) to (3, 0, 0).
  EXPECT_TRUE(Near(state[1]["position"], json{3, 0, 0})) << "a quarter turn carries +z to +x, scaled by 2";
  EXPECT_TRUE(Near(state[1]["scale"], json{2, 2, 2}));
  EXPECT_EQ(state[1]["components"][0], (json{{"type", "Recorder"}, {"enabled", false}, {"activeAndEnabled", false}}));
}

TEST(SceneDump, FloatsAreWrittenWithTheirShortDigits) {
  Engine engine;
  engine.OpenScene("S");
  // Widened to double, 0.1f would print as 0.10000000149011612; the dump has to write the short
  // form.
  engine.CreateNode("N").SetLocalPosition({0.1f, 2.5f, -1e-3f});
  std::string text = SceneDump::Build(engine).dump();
  EXPECT_NE(text.find("[0.1,2.5,-0.001]"), std::string::npos) << text;
}

TEST(SceneDump, AnUnwritableFileIsOneError) {
  Engine engine;
  std::string error;
  EXPECT_FALSE(SceneDump::Write(engine, "/nonexistent/dir/d.json", error));
  EXPECT_EQ(error, "cannot write the dump file '/nonexistent/dir/d.json'");
}

// Loads a scene file into a fresh engine and dumps it.
json LoadAndDump(const std::string& sceneName) {
  // The engine lives only for this call, so nothing carries over between two loads; the returned
  // JSON is a copy that outlives it.
  Engine engine;
  Scene& scene = engine.OpenScene(sceneName);
  std::vector<ContentError> errors;
  auto roots = Resources::LoadSceneRoots(sceneName, &errors);
  // A content error fails the test, but the roots that did load are still added and dumped.
  for (auto& e : errors) ADD_FAILURE() << e.Text();
  for (auto& r : roots) engine.AddToScene(r, &scene);
  return SceneDump::Build(engine)["scenes"][0];
}

TEST(SceneDump, TheDumpOfALoadedDemoSceneLoadsBackToTheSameScene) {
  // Nodes name their layers; as in the game, the names come from the physics layer table.
  PhysicsLayers layers;
  std::string layerError;
  ASSERT_TRUE(layers.LoadFile(std::string(RR_SOURCE_DIR) + "/content/physics/layers.json", layerError)) << layerError;
  for (int i = 0; i < PhysicsLayers::kCount; ++i) Layers::SetName(i, layers.NameOf(i));
  for (const char* name : {"Demo", "RenderDemo", "VehicleDemo"}) {
    SCOPED_TRACE(name);
    json first = LoadAndDump(name);
    // Two empty scenes would compare equal and prove nothing.
    ASSERT_FALSE(first["content"]["nodes"].empty());
    TempContent content;
    std::filesystem::copy(std::string(RR_SOURCE_DIR) + "/content", content.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Replaces the copied scene file with the dumped content, while the templates and other
    // content it may refer to stay in place.
    content.Write(std::string("scenes/") + name + ".json", first["content"].dump(1));
    json second = LoadAndDump(name);
    EXPECT_TRUE(Near(first["content"], second["content"], "content"));
    // Comparing state as well catches nodes that read the same in content but end up with another
    // world pose or active flag.
    EXPECT_TRUE(Near(first["state"], second["state"], "state"));
  }
}

}  // namespace
}  // namespace rr::test

/*
 * Writes small JSON content trees into temporary folders and checks what Resources makes of them.
 * CheckAll examines a whole tree and returns each fault as a file, a JSON Pointer and a message,
 * while Template, LoadSceneRoots and Asset return built objects whose references can be followed.
 * The two asset classes exist to be named in those files. Some tests rewrite a file and ask again,
 * so they also rely on a failed load not being remembered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include "platform/engine/Json.h"

#include "../engine/EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

class SampleAsset : public rr::Asset {
  RR_TYPE(SampleAsset)
 public:
  // These initialisers are the defaults: an asset file that leaves a field out keeps them, and
  // DefaultsAreTheFieldTable reads them back.
  int amount = 3;
  std::string title = "none";
  Handle<Node> prefab;
};
// The names are the JSON keys, and the order of the calls is the order of TypeInfo::fields, which
// DefaultsAreTheFieldTable indexes by position.
void SampleAsset::Describe(TypeBuilder<SampleAsset>& t) {
  t.Field("amount", &SampleAsset::amount).Field("title", &SampleAsset::title).Field("prefab", &SampleAsset::prefab);
}
RR_REGISTER(SampleAsset)

class OtherAsset : public rr::Asset {
  RR_TYPE(OtherAsset)
};
// Has no fields: it serves as the wrong class to ask for when the file holds a SampleAsset.
void OtherAsset::Describe(TypeBuilder<OtherAsset>&) {}
RR_REGISTER(OtherAsset)

struct Content : ::testing::Test {
  // A valid build list with no scenes, so that the errors counted come from the file a test adds.
  void SetUp() override { content.Write("build.json", R"({"format":1,"scenes":[]})"); }
  TempContent content;
  std::vector<ContentError> Check() { return Resources::CheckAll(content.Path()); }
};

TEST_F(Content, EachKindOfErrorNamesItsFileAndPointer) {
  struct Case {
    const char* text;
    const char* pointer;
    const char* says;
  } cases[] = {
      {R"({"format":1,"node":{"components":[{"type":"Nope"}]}})", "/node/components/0/type", "unknown component type"},
      {R"({"format":1,"node":{"components":[{"type":"Recorder","lable":"x"}]}})", "/node/components/0/lable",
       "unknown field 'lable'"},
      {R"({"format":1,"node":{"components":[{"type":"Recorder","counter":"many"}]}})", "/node/components/0/counter",
       "expected an integer"},
      {R"({"format":1,"node":{"components":[{"type":"Recorder","target":"Missing/Child"}]}})",
       "/node/components/0/target", "dangling reference"},
      {R"({"format":1,"node":{"components":[{"type":"Recorder","list":["", 5]}]}})", "/node/components/0/list/1",
       "expected a reference string"},
      {R"({"format":1,"node":{"position":[1,2]}})", "/node/position", "expected an array of 3 numbers"},
      {R"({"node":{}})", "/format", "format version"},
      {"{\"format\":1,\n \"node\": {,}}", "", "line 2, column 11"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case overwrites the same file, so the single error expected can only come from the
    // current text.
    content.Write("templates/T.json", c.text);
    auto errors = Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "templates/T.json");
    EXPECT_EQ(errors[0].pointer, c.pointer);
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
  }
}

TEST_F(Content, TemplateReferencesInsideAndOutsideBothResolve) {
  content.Write("templates/Other.json", R"({"format":1,"node":{"name":"Other"}})");
  // Paths inside a template start below its root, so Arm/Hand omits the name T; scene paths start
  // with the root node's name, as in Copy/Arm in the next test.
  content.Write("templates/T.json", R"({"format":1,"node":{"name":"T",
    "components":[{"type":"Recorder","target":"Arm/Hand","peer":".","list":["template:Other","template:T"]}],
    "children":[{"name":"Arm","children":[{"name":"Hand"}]}]}})");
  Node* t = Resources::Template("T");
  ASSERT_TRUE(t);
  auto* r = t->Get<Recorder>();
  EXPECT_EQ(r->target.Get(), t->Find("Arm/Hand"));
  // A dot means the component's own node, and peer then picks the Recorder on it.
  EXPECT_EQ(r->peer.Get(), r);
  EXPECT_EQ(r->list[0].Get(), Resources::Template("Other"));
  // A template may refer to itself by name; including itself, as in the hostile files, is what
  // makes a cycle.
  EXPECT_EQ(r->list[1].Get(), t);
  EXPECT_EQ(ReferenceString(r->target.Get()), "template:T/Arm/Hand");
}

TEST_F(Content, SceneNodesMayBeCopiesOfTemplatesWithTheirOwnPoseAndAdditions) {
  content.Write("templates/T.json", R"({"format":1,"node":{"name":"T","position":[5,5,5],
    "components":[{"type":"Recorder","label":"t","peer":"."}],"children":[{"name":"Arm"}]}})");
  content.Write("scenes/S.json", R"({"format":1,"nodes":[
    {"template":"T","name":"Copy","position":[1,2,3],"children":[{"name":"Extra"}],
     "components":[{"type":"Recorder","label":"added","target":"Copy/Arm"}]}]})");
  std::vector<ContentError> errors;
  auto roots = Resources::LoadSceneRoots("S", &errors);
  ASSERT_TRUE(errors.empty()) << errors[0].Text();
  ASSERT_EQ(roots.size(), 1u);
  Node& copy = *roots[0];
  EXPECT_EQ(copy.Name(), "Copy");
  EXPECT_EQ(copy.LocalPosition(), glm::vec3(1, 2, 3));
  // The template's own component comes first, the one added by the scene second.
  auto recorders = copy.GetAll<Recorder>();
  ASSERT_EQ(recorders.size(), 2u);
  EXPECT_EQ(recorders[0]->peer.Get(), recorders[0]);  // remapped to the copy, not the template
  EXPECT_EQ(recorders[1]->target.Get(), copy.Find("Arm"));
  EXPECT_NE(copy.Find("Extra"), nullptr);
  EXPECT_EQ(Resources::Template("T")->Name(), "T");  // the template itself is untouched

  content.Write("scenes/S.json", R"({"format":1,"nodes":[{"template":"Missing"}]})");
  Resources::LoadSceneRoots("S", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].pointer, "/nodes/0/template");
}

TEST_F(Content, AssetsLoadOnlyAsTheirOwnClassAndFailuresAreRetried) {
  // Asking before the file exists must not pin the failure: the same request succeeds once the
  // file is written.
  EXPECT_EQ(Resources::Asset<SampleAsset>("S"), nullptr);  // missing
  content.Write("assets/S.json", R"({"format":1,"type":"SampleAsset","amount":9})");
  auto* s = Resources::Asset<SampleAsset>("S");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->amount, 9);
  EXPECT_EQ(s->title, "none");  // defaults stay where nothing is authored
  EXPECT_EQ(Resources::Asset<OtherAsset>("S"), nullptr);  // wrong class
  EXPECT_EQ(Resources::Asset<SampleAsset>("S"), s);       // still cached as itself
}

// Hostile files: each is one clear error from the checker, and loading them never crashes.
TEST_F(Content, HostileFilesGiveOneErrorEach) {
  std::string deep = "{\"name\":\"n\"}";
  // Each pass wraps the node in an object and an array, two levels of nesting, so the result is
  // over 20000 levels deep against a limit of 64.
  for (int i = 0; i < 10000; ++i) deep = "{\"children\":[" + deep + "]}";
  // Strings rather than char pointers, because one row is built from deep. Literals such as 1e400
  // exceed the largest double, about 1.8e308, so those files fail while being parsed, before any
  // node can be named.
  struct Case {
    std::string file, text, pointer, says;
  } cases[] = {
      {"scenes/S.json", R"({"format":1,"nodes":[{"name":"a","position":[1e400,0,0]}]})", "", "out of range"},
      {"templates/T.json", R"({"format":1,"node":{"scale":[1,-1e400,1]}})", "", "out of range"},
      {"assets/A.json", R"({"format":1,"type":"SampleAsset","amount":1e999})", "", "out of range"},
      {"build.json", R"({"format":1,"scenes":[],"x":1e400})", "", "out of range"},
      {"scenes/S.json", R"({"format":1,"nodes":[{"name":7}]})", "/nodes/0/name", "expected a string"},
      {"scenes/S.json", R"({"format":1,"nodes":[{"children":[{"name":[1]}]}]})", "/nodes/0/children/0/name",
       "expected a string"},
      {"build.json", R"({"format":1,"scenes":["../../etc/passwd"]})", "/scenes/0", "not a resource name"},
      {"templates/T.json", R"({"format":1,"node":{"template":"T"}})", "/node/template", "cycle: T -> T"},
      {"templates/T.json", R"({"format":1,"node":{"children":[{"template":"T"}]}})", "/node/children/0/template",
       "cycle: T -> T"},
      {"templates/T.json", "{\"format\":1,\"node\":" + deep + "}", "", "nested more than 64 deep"},
      {"templates/T.json", R"({"format":1,"node":{"template":"../../../tmp/evil"}})", "/node/template",
       "not a resource name"},
      {"templates/T.json", R"({"format":1,"node":{"template":"/tmp/evil"}})", "/node/template", "not a resource name"},
      {"templates/T.json", R"({"format":1,"node":{"components":[{"type":"Recorder","target":"template:../evil"}]}})",
       "/node/components/0/target", "not a resource name"},
      {"assets/A.json", R"({"format":1,"type":"SampleAsset","prefab":"asset:a/../../evil"})", "/prefab",
       "not a resource name"},
      {"templates/T.json", R"({"format":1,"node":{"components":[{"type":"MeshRenderer","mesh":"../../evil.mesh.json"}]}})",
       "/node/components/0/mesh", "not a resource name"},
      {"templates/T.json", R"({"format":1,"node":{"components":[{"type":"AudioSourceComponent","clip":"../../evil"}]}})",
       "/node/components/0/clip", "not a resource name"},
  };
  // Escaping names would reach this file if they were followed.
  std::filesystem::path outside = std::filesystem::path(content.Path()).parent_path() / "evil.json";
  std::ofstream(outside) << R"({"format":1,"node":{"name":"Evil"}})";
  for (auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    TempContent fresh;
    fresh.Write("build.json", R"({"format":1,"scenes":[]})");
    fresh.Write(c.file, c.text);
    auto errors = Resources::CheckAll(fresh.Path());
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, c.file);
    // Only the start of the pointer is compared, so an error deeper inside the expected place also
    // passes.
    EXPECT_EQ(errors[0].pointer.substr(0, c.pointer.size()), c.pointer) << errors[0].Text();
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].Text();
    // A set drops repeats: two errors for the same file and pointer would leave it smaller than
    // the list.
    std::set<std::string> files;
    for (auto& e : errors) files.insert(e.file + e.pointer);
    EXPECT_EQ(files.size(), errors.size()) << "one error per place";
  }
  std::filesystem::remove(outside);
  content.Write("build.json", R"({"format":1,"scenes":[]})");
}

TEST_F(Content, TemplatesIncludingEachOtherNameTheChain) {
  content.Write("templates/A.json", R"({"format":1,"node":{"children":[{"template":"B"}]}})");
  content.Write("templates/B.json", R"({"format":1,"node":{"template":"A"}})");
  content.Write("scenes/S.json", R"({"format":1,"nodes":[{"template":"A"}]})");
  auto errors = Check();
  // Joined into one text because only the presence of these errors is checked, not their number or
  // order.
  std::string all;
  for (auto& e : errors) all += e.Text() + "\n";
  // The chain begins at the template being loaded: starting from B, the loop closes in A.json, and
  // starting from A it closes in B.json, which A.json then reports as the cause.
  EXPECT_NE(all.find("templates/A.json: /node/children/0/template: templates include each other in a cycle: "
                     "B -> A -> B"),
            std::string::npos) << all;
  EXPECT_NE(all.find("templates/A.json: /node/children/0/template: expected the name of a template that loads; "
                     "template 'B' does not load (templates/B.json: /node/template: templates include each other "
                     "in a cycle: A -> B -> A"),
            std::string::npos) << all;
  EXPECT_NE(all.find("scenes/S.json: /nodes/0/template"), std::string::npos) << all;
  // The game's own load fails cleanly too, and a later good file still loads.
  EXPECT_EQ(Resources::Template("A"), nullptr);
  // With B no longer naming A the cycle is gone, and A loads because its earlier failure was not
  // kept.
  content.Write("templates/B.json", R"({"format":1,"node":{"name":"B"}})");
  ASSERT_NE(Resources::Template("A"), nullptr);
  // The child that includes B gives no name of its own, so it is found under the template's.
  EXPECT_NE(Resources::Template("A")->Find("B"), nullptr);
}

TEST_F(Content, DefaultsAreTheFieldTable) {
  const TypeInfo& t = SampleAsset::StaticType();
  ASSERT_EQ(t.fields.size(), 3u);
  EXPECT_EQ(t.fields[0].DefaultValue(), 3);
  EXPECT_EQ(t.fields[1].DefaultValue(), "none");
  EXPECT_TRUE(t.fields[2].DefaultValue().is_null());
}

}  // namespace
}  // namespace rr::test

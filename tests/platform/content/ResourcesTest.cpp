#include <gtest/gtest.h>

#include "../engine/EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

class SampleAsset : public rr::Asset {
  RR_TYPE(SampleAsset)
 public:
  int amount = 3;
  std::string title = "none";
  Handle<Node> prefab;
};
void SampleAsset::Describe(TypeBuilder<SampleAsset>& t) {
  t.Field("amount", &SampleAsset::amount).Field("title", &SampleAsset::title).Field("prefab", &SampleAsset::prefab);
}
RR_REGISTER(SampleAsset)

class OtherAsset : public rr::Asset {
  RR_TYPE(OtherAsset)
};
void OtherAsset::Describe(TypeBuilder<OtherAsset>&) {}
RR_REGISTER(OtherAsset)

struct Content : ::testing::Test {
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
  content.Write("templates/T.json", R"({"format":1,"node":{"name":"T",
    "components":[{"type":"Recorder","target":"Arm/Hand","peer":".","list":["template:Other","template:T"]}],
    "children":[{"name":"Arm","children":[{"name":"Hand"}]}]}})");
  Node* t = Resources::Template("T");
  ASSERT_TRUE(t);
  auto* r = t->Get<Recorder>();
  EXPECT_EQ(r->target.Get(), t->Find("Arm/Hand"));
  EXPECT_EQ(r->peer.Get(), r);
  EXPECT_EQ(r->list[0].Get(), Resources::Template("Other"));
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
  EXPECT_EQ(Resources::Asset<SampleAsset>("S"), nullptr);  // missing
  content.Write("assets/S.json", R"({"format":1,"type":"SampleAsset","amount":9})");
  auto* s = Resources::Asset<SampleAsset>("S");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->amount, 9);
  EXPECT_EQ(s->title, "none");  // defaults stay where nothing is authored
  EXPECT_EQ(Resources::Asset<OtherAsset>("S"), nullptr);  // wrong class
  EXPECT_EQ(Resources::Asset<SampleAsset>("S"), s);       // still cached as itself
}

TEST_F(Content, DefaultsAreTheFieldTable) {
  const TypeInfo& t = SampleAsset::StaticType();
  ASSERT_EQ(t.fields.size(), 3u);
  EXPECT_EQ(t.fields[0].defaultValue, 3);
  EXPECT_EQ(t.fields[1].defaultValue, "none");
  EXPECT_TRUE(t.fields[2].defaultValue.is_null());
}

}  // namespace
}  // namespace rr::test

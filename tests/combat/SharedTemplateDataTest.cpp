/*
 * Tests that cloned zombies share the names and clip lists of their template until one of them is
 * given its own value. The first test writes templates to temporary content, clones one of them,
 * and compares both the values and the storage behind them before and after a change. The second
 * feeds wrong types to the parser and checks that these shared fields report errors with the usual
 * path and wording.
 */
#include <gtest/gtest.h>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_ZombieAnimator.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// Reads a field by name through the type's reflection data, giving the JSON form that content
// uses. An unknown name fails the test and gives a JSON null instead of stopping it. The
// const_cast is there because fromObject takes a mutable pointer; the field is only read.
nlohmann::json FieldJson(const Component& c, const std::string& name) {
  const TypeInfo* t = c.Type();
  for (const FieldInfo& f : t->fields)
    if (f.name == name) return f.read(t->fromObject(const_cast<Component*>(&c)));
  ADD_FAILURE() << "no field " << name;
  return nullptr;
}

// A crowd's zombies point at their template's names and clip lists; a value authored or set on
// one zombie is that zombie's own and travels with its clones.
TEST(SharedTemplateData, ClonesShareTheTemplatesValuesAndAnOwnValueStaysOwn) {
  TempContent content;
  content.Write("templates/Z.json", R"({"format": 1, "node": {"name": "Z", "components": [
      {"type": "TQ_Enemy", "enemyName": "Walker", "sendMessageWalking": "WalkingAnim",
       "attackSounds": ["click", "hit"]},
      {"type": "TQ_ZombieAnimator", "moving": "Shamble"}]}})");
  content.Write("templates/Other.json", R"({"format": 1, "node": {"name": "Other", "components": [
      {"type": "TQ_Enemy", "enemyName": "Brute", "sendMessageWalking": "Stomp", "attackSounds": ["groan"]}]}})");
  Engine engine;
  Node* z = Resources::Template("Z");
  Node* other = Resources::Template("Other");
  ASSERT_NE(z, nullptr);
  ASSERT_NE(other, nullptr);
  const TQ_Enemy& authored = *z->Get<TQ_Enemy>();
  auto a = Engine::Clone(*z);
  auto b = Engine::Clone(*z);
  TQ_Enemy& ea = *a->Get<TQ_Enemy>();
  TQ_Enemy& eb = *b->Get<TQ_Enemy>();

  // Equal contents would not prove sharing, so this asks whether both hold the same copy; the next
  // checks compare string addresses for the same reason.
  EXPECT_TRUE(ea.attackSounds.SameCopyAs(authored.attackSounds));
  EXPECT_TRUE(eb.attackSounds.SameCopyAs(authored.attackSounds));
  EXPECT_EQ(&*ea.sendMessageWalking, &*eb.sendMessageWalking);
  EXPECT_EQ(&a->Get<TQ_ZombieAnimator>()->moving.str(), &b->Get<TQ_ZombieAnimator>()->moving.str());
  EXPECT_EQ(ea.enemyName, "Walker");
  EXPECT_EQ(a->Get<TQ_ZombieAnimator>()->moving, "Shamble");
  ASSERT_EQ(ea.attackSounds->size(), 2u);
  EXPECT_EQ((*ea.attackSounds)[1], AudioClips::Get("hit"));
  // The list holds clips, yet it reads back as the authored names.
  EXPECT_EQ(FieldJson(ea, "attackSounds"), nlohmann::json::parse(R"(["click", "hit"])"));
  EXPECT_EQ(FieldJson(ea, "sendMessageWalking"), "WalkingAnim");

  // Authored on another template: its own values, not Z's.
  const TQ_Enemy& brute = *other->Get<TQ_Enemy>();
  EXPECT_EQ(brute.sendMessageWalking, "Stomp");
  EXPECT_FALSE(brute.attackSounds.SameCopyAs(authored.attackSounds));
  EXPECT_EQ(FieldJson(brute, "attackSounds"), nlohmann::json::parse(R"(["groan"])"));

  // Set on one zombie in code: that zombie alone, and its clones after it.
  ea.attackSounds = {AudioClips::Get("groan")};
  ea.sendMessageWalking = "Limp";
  EXPECT_EQ(eb.attackSounds->size(), 2u);
  EXPECT_EQ(authored.attackSounds->size(), 2u);
  EXPECT_EQ(eb.sendMessageWalking, "WalkingAnim");
  EXPECT_EQ(authored.sendMessageWalking, "WalkingAnim");
  // Cloned from the changed zombie, not from the template, so the clone must carry the changed
  // values.
  auto c = Engine::Clone(*a);
  const TQ_Enemy& ec = *c->Get<TQ_Enemy>();
  EXPECT_EQ(ec.sendMessageWalking, "Limp");
  ASSERT_EQ(ec.attackSounds->size(), 1u);
  EXPECT_EQ((*ec.attackSounds)[0], AudioClips::Get("groan"));

  // A new zombie starts from the declared defaults.
  TQ_Enemy fresh;
  EXPECT_EQ(fresh.sendMessageOnStandingUp, "OnStandingUpMethod");
  EXPECT_TRUE(fresh.dieSounds->empty());
}

TEST(SharedTemplateData, AWrongValueIsReportedAsForAPlainField) {
  std::vector<ContentError> errors;
  auto node = Resources::ParseNode(R"({"name": "Z", "components": [
      {"type": "TQ_Enemy", "sendMessageDying": 3, "hitSounds": "click"}]})",
                                   "templates/Z.json", &errors);
  // Both mistakes are collected in one parse; the first does not end it.
  ASSERT_EQ(errors.size(), 2u);
  std::string said;
  for (const ContentError& e : errors) said += e.Text() + "\n";
  EXPECT_NE(said.find("/components/0/sendMessageDying: expected a string"), std::string::npos) << said;
  EXPECT_NE(said.find("/components/0/hitSounds: expected an array of audio clip name"), std::string::npos) << said;
}

}  // namespace
}  // namespace rr::test

/*
 * Game and wave events keep a list of zombies and the playing_ flag; EveryFrame projects each
 * living one onto the canvas, sorts it into on screen or off screen, and sets arrows and markers
 * for them. The arrows and markers are pooled copies, made on first need and reused: a frame fills
 * them from index 0 up and HideFrom switches off the rest. Nothing shows until the game-started
 * event has set playing_.
 */
#include "hud/EnemyPointers.h"

#include <algorithm>
#include <cmath>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"

namespace rr {

namespace {
const std::string kMarkerGlyph = "\u25BC";
}  // namespace

void EnemyPointers::Describe(TypeBuilder<EnemyPointers>& t) {
  t.Field("arrow", &EnemyPointers::arrow)
      .Field("marker", &EnemyPointers::marker)
      .Field("leftBox", &EnemyPointers::leftBox)
      .Field("leftText", &EnemyPointers::leftText)
      .Field("leftFormat", &EnemyPointers::leftFormat)
      .Field("maxArrows", &EnemyPointers::maxArrows)
      .Field("markLastFew", &EnemyPointers::markLastFew)
      .Field("edgeInset", &EnemyPointers::edgeInset)
      .Field("topInset", &EnemyPointers::topInset)
      .Field("bottomInset", &EnemyPointers::bottomInset)
      .Field("keepClear", &EnemyPointers::keepClear);
}
RR_REGISTER(EnemyPointers)

EnemyPointers::Projection::Projection(const CameraComponent& camera, glm::vec2 canvas) : size(canvas) {
  const CameraView view = camera.View();
  toCamera = glm::inverse(view.rotation);
  eye = view.position;
  // Half the view's height at depth 1: a 60 degree field of view gives tan 30, about 0.58.
  halfHeight = std::tan(glm::radians(view.fieldOfView) * 0.5f);
  aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
}

// The z returned is the depth from before the mirroring, so a caller can still tell behind from in
// front. A point 2 to the right and 5 behind is projected as if 5 in front, still on the right.
glm::vec3 EnemyPointers::Projection::operator()(glm::vec3 world) const {
  glm::vec3 p = toCamera * (world - eye);
  float depth = p.z;
  // Behind the camera: mirror it in front, so the arrow still points the way to turn.
  if (depth < 0.05f) p = glm::vec3(p.x, p.y, std::max(0.05f, -p.z));
  const float ndcX = p.x / (p.z * halfHeight * aspect);
  // ndcY is 1 at the top of the view, so the return below flips it: 1 becomes canvas y 0, and 0
  // the middle.
  const float ndcY = p.y / (p.z * halfHeight);
  return {(ndcX * 0.5f + 0.5f) * size.x, (0.5f - ndcY * 0.5f) * size.y, depth};
}

glm::vec3 EnemyPointers::Project(const CameraComponent& camera, glm::vec2 size, glm::vec3 world) {
  return Projection(camera, size)(world);
}

std::string EnemyPointers::ArrowFor(glm::vec2 d) {
  // Eight directions, y down: right, down-right, down, down-left, left, up-left, up, up-right.
  static const char* kGlyphs[] = {"\u25B6", "\u2198", "\u25BC", "\u2199", "\u25C0", "\u2196", "\u25B2", "\u2197"};
  const float angle = std::atan2(d.y, d.x);  // 0 = right, +pi/2 = down
  // Rounds to the nearest eighth of a turn. Straight up is -pi/2, octant -2; C++ keeps the sign of
  // a remainder, so 8 is added before the second one, giving index 6, the up glyph.
  int octant = static_cast<int>(std::lround(angle / (3.14159265f / 4.0f)));
  return kGlyphs[((octant % 8) + 8) % 8];
}

void EnemyPointers::Enabled() {
  TQ_GamePlayManager::OnGameStarted.Add(this, &EnemyPointers::TQ_GamePlayManager_OnGameStarted);
  TQ_GamePlayManager::OnGameFinished.Add(this, &EnemyPointers::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemySpawned.Add(this, &EnemyPointers::TQ_WaveManager_OnEnemySpawned);
  TQ_WaveManager::OnEnemyKilled.Add(this, &EnemyPointers::TQ_WaveManager_OnEnemyKilled);
  ShowLeft();
}

// Each Add in Enabled needs its Remove here, or the events would go on calling a disabled
// component.
void EnemyPointers::Disabled() {
  TQ_GamePlayManager::OnGameStarted.Remove(this, &EnemyPointers::TQ_GamePlayManager_OnGameStarted);
  TQ_GamePlayManager::OnGameFinished.Remove(this, &EnemyPointers::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemySpawned.Remove(this, &EnemyPointers::TQ_WaveManager_OnEnemySpawned);
  TQ_WaveManager::OnEnemyKilled.Remove(this, &EnemyPointers::TQ_WaveManager_OnEnemyKilled);
}

void EnemyPointers::TQ_GamePlayManager_OnGameStarted() {
  playing_ = true;
  ShowLeft();
}

void EnemyPointers::TQ_GamePlayManager_OnGameFinished(bool, int, int) {
  // Must be cleared before ShowLeft, which reads it to hide the box.
  playing_ = false;
  HideAll();
  ShowLeft();
}

// The spawn is reported once per wave: the roster is gathered then, never per frame.
void EnemyPointers::TQ_WaveManager_OnEnemySpawned(TQ_Enemy*) {
  // Rebuilt from the whole scene, so no zombie is listed twice and survivors of an earlier wave
  // stay in.
  enemies_.clear();
  for (TQ_Enemy* enemy : Engine::Current().FindAll<TQ_Enemy>())
    if (!enemy->died) enemies_.push_back(enemy);
  ShowLeft();
}

void EnemyPointers::TQ_WaveManager_OnEnemyKilled(TQ_Enemy*) { ShowLeft(); }

// Prunes the list before counting. Between calls it can still hold dead or vanished zombies, so
// EveryFrame tests each one again.
void EnemyPointers::ShowLeft() {
  std::erase_if(enemies_, [](const Handle<TQ_Enemy>& e) { return !e || e->died; });
  if (Node* box = leftBox.Get()) box->SetActive(playing_ && !enemies_.empty());
  if (TextLabel* label = leftText.Get()) label->SetText(std::to_string(enemies_.size()) + leftFormat);
}

void EnemyPointers::HideAll() { HideFrom(0, 0); }

void EnemyPointers::HideFrom(size_t arrows, size_t markers) {
  // Only what this frame left unused: a pointer in use stays active rather than going off and on.
  for (auto [pool, used] : {std::pair{&arrows_, arrows}, std::pair{&markers_, markers}})
    for (size_t i = used; i < pool->size(); ++i)
      if (Node* node = (*pool)[i].node.Get()) node->SetActive(false);
}

// source must hold a live node, since making a copy dereferences it; EveryFrame checks arrow and
// marker first.
void EnemyPointers::Place(std::vector<Pooled>& pool, size_t index, const Handle<Node>& source, glm::vec2 at,
                          const std::string& text) {
  // Grows the pool up to index, and also replaces in its own slot a copy whose node has gone.
  while (pool.size() <= index || !pool[index].node) {
    Node& made = Engine::Current().Instantiate(*source.Get(), std::nullopt, &GetNode());
    Pooled copy{&made, made.Get<RectLayout>(), made.FindInChildren<TextLabel>(true)};
    if (pool.size() <= index) pool.push_back(copy);
    else pool[index] = copy;
  }
  Pooled& copy = pool[index];
  copy.node->SetActive(true);
  if (RectLayout* layout = copy.layout.Get()) {
    // With both anchors at the top left corner, position takes the canvas coordinates Projection
    // returns.
    layout->anchorMin = layout->anchorMax = glm::vec2(0.0f);
    layout->position = at;
  }
  if (TextLabel* label = copy.label.Get(); label && label->text != text) label->SetText(text);
}

void EnemyPointers::EveryFrame() {
  if (Engine::Current().Unseen()) return;  // arrows and marks for the eye alone
  if (!playing_) return HideAll();
  const CameraComponent* camera = CameraComponent::Main();
  const RectLayout* own = GetNode().Get<RectLayout>();
  const glm::vec2 size = own ? own->LastRect().Size() : glm::vec2(0.0f);
  // Without a camera or a laid-out canvas there is nothing to project onto, so old pointers are
  // hidden rather than left standing.
  if (!camera || size.x <= 0.0f || size.y <= 0.0f) return HideAll();

  std::vector<Seen>& outside = outside_;
  std::vector<Seen>& inside = inside_;
  outside.clear();
  inside.clear();
  const Projection project(*camera, size);
  const glm::vec3 eye = project.eye;
  size_t alive = 0;
  // A crowd lies all over memory: fetch each zombie a few ahead, and its node a little later.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < enemies_.size(); ++i) {
    if (i + kAhead < enemies_.size()) enemies_[i + kAhead].Prefetch();
    // Half of kAhead: reading the zombie here finds it already requested four steps earlier.
    if (i + kAhead / 2 < enemies_.size())
      if (const TQ_Enemy* soon = enemies_[i + kAhead / 2].Get()) __builtin_prefetch(&soon->GetNode());
    const TQ_Enemy* enemy = enemies_[i].Get();
    if (!enemy || enemy->died) continue;
    ++alive;
    // Aim at the chest, not the feet.
    const glm::vec3 at = enemy->GetNode().Position() + glm::vec3(0.0f, 1.2f, 0.0f);
    const glm::vec3 s = project(at);
    const bool onScreen = s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= size.x && s.y <= size.y;
    (onScreen ? inside : outside).push_back({s, glm::length(at - eye)});
  }
  // Counts zombies on and off screen together. When it holds, maxArrows no longer limits the
  // arrows.
  const bool markAll = static_cast<int>(alive) <= markLastFew;
  const int arrowCount =
      markAll ? static_cast<int>(outside.size()) : std::clamp<int>(maxArrows, 0, static_cast<int>(outside.size()));
  // Only the nearest arrowCount are shown: a crowd needs no full sort.
  std::partial_sort(outside.begin(), outside.begin() + arrowCount, outside.end(),
                    [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
  // Arrows lie on a rectangle inset from the screen's edges, around the middle of the view.
  const glm::vec2 centre = size * 0.5f;
  // Keeps the band at least 2 units high on a canvas shorter than its two insets.
  const float top = topInset, bottom = std::max(top + 2.0f, size.y - bottomInset);
  // The middle of the band, not of the canvas: insets of 100 and 200 on a height of 1080 give 100
  // to 880, so y is 490.
  const glm::vec2 middle{centre.x, (top + bottom) * 0.5f};
  const glm::vec2 half = glm::max(glm::vec2(centre.x - edgeInset, (bottom - top) * 0.5f), glm::vec2(1.0f));
  size_t arrowsShown = 0;
  if (arrow) {
    const RectLayout* arrowLayout = arrow->Get<RectLayout>();
    const glm::vec2 arrowSize = arrowLayout ? arrowLayout->size : glm::vec2(0.0f);
    std::vector<glm::vec2> placed;
    for (int i = 0; i < arrowCount; ++i) {
      glm::vec2 d = glm::vec2(outside[i].screen) - middle;
      // A zombie projected right onto the middle has no direction; its arrow points down.
      if (glm::length(d) < 1e-3f) d = {0.0f, 1.0f};
      // Slide from the middle along the direction until the inset rectangle's edge.
      const float t = std::min(half.x / std::max(std::abs(d.x), 1e-3f), half.y / std::max(std::abs(d.y), 1e-3f));
      // The nearer edge sets t. On 1920 by 1080 with insets of 48, half is (912, 492); d of (1824,
      // 492) gives t = 0.5, so the arrow lies at (1872, 786).
      glm::vec2 at = middle + d * t;
      // An arrow that would sit on the kept-clear corner slides down past it.
      if (at.x - arrowSize.x * 0.5f < keepClear.z && at.x + arrowSize.x * 0.5f > keepClear.x &&
          at.y - arrowSize.y * 0.5f < keepClear.w && at.y + arrowSize.y * 0.5f > keepClear.y)
        at.y = keepClear.w + arrowSize.y * 0.5f;
      // Nearest first: a farther zombie in about the same direction adds no arrow over it.
      const bool covered = std::any_of(placed.begin(), placed.end(), [&](glm::vec2 p) {
        return std::abs(p.x - at.x) < arrowSize.x && std::abs(p.y - at.y) < arrowSize.y;
      });
      // A skipped zombie is not replaced by a farther one, so fewer than arrowCount arrows may
      // show. placed.size() is the next pool index, which leaves no gaps for HideFrom.
      if (covered) continue;
      text_ = ArrowFor(d);
      text_ += '\n';
      // Cut to whole metres: 12.9 reads 12 m.
      text_ += std::to_string(static_cast<int>(outside[i].distance));
      text_ += " m";
      Place(arrows_, placed.size(), arrow, at, text_);
      placed.push_back(at);
    }
    arrowsShown = placed.size();
  }
  size_t markers = 0;
  if (marker && markAll) {
    // Each marker sits 40 canvas units above the projected chest.
    for (; markers < inside.size(); ++markers)
      Place(markers_, markers, marker, glm::vec2(inside[markers].screen) - glm::vec2(0.0f, 40.0f), kMarkerGlyph);
  }
  HideFrom(arrowsShown, markers);
}

}  // namespace rr

#pragma once
// Points the player at zombies the camera does not show: an arrow at the screen's edge for each
// of the nearest ones out of view, and once only a few are left, a marker over every one of them
// wherever it stands, drawn over the scene, so that no wave ends in a hunt for the last zombie.
// A label says how many are left. Shown from the start of the game to its finish.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class CameraComponent;
class RectLayout;
class TextLabel;
class TQ_Enemy;

/// Off-screen arrows and last-zombie markers on a screen canvas.
class EnemyPointers : public Component {
  RR_TYPE(EnemyPointers)
 public:
  Handle<Node> arrow;              ///< authored arrow with a TextLabel (kept inactive): copied per shown arrow
  Handle<Node> marker;             ///< authored marker with a TextLabel (kept inactive): copied per marked zombie
  Handle<Node> leftBox;            ///< shown while the game runs; holds leftText
  Handle<TextLabel> leftText;      ///< "N left"
  std::string leftFormat = " left";  ///< follows the count in leftText
  int maxArrows = 6;               ///< arrows for the nearest zombies out of view, at the most
  int markLastFew = 3;             ///< at this many zombies left or fewer, every one is marked
  float edgeInset = 48.0f;         ///< canvas units between an arrow and the screen's edge
  float topInset = 48.0f;          ///< the same at the top edge, below the HUD's top bar
  float bottomInset = 48.0f;
  glm::vec4 keepClear{0.0f};       ///< canvas rectangle (left, top, right, bottom) arrows stay out of: the HUD's zombie counters       ///< the same at the bottom edge, where the thumbs' driving buttons sit

  /// Where a world point falls on a canvas of `size` units seen through `camera`: x, y in canvas
  /// units (y down) and z > 0 when in front of the camera. Points behind are mirrored in front.
  static glm::vec3 Project(const CameraComponent& camera, glm::vec2 size, glm::vec3 world);
  /// Project's view of one camera on one canvas, worked out once for a frame's many points.
  struct Projection {
    glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};  ///< world to camera space
    glm::vec3 eye{0.0f};                          ///< the camera's position
    float halfHeight = 1.0f;                      ///< tan of half the vertical field of view
    float aspect = 1.0f;                          ///< canvas width over height
    glm::vec2 size{0.0f};                         ///< canvas units

    Projection(const CameraComponent& camera, glm::vec2 size);
    /// Project for this camera and canvas.
    glm::vec3 operator()(glm::vec3 world) const;
  };
  /// The arrow glyph pointing along a canvas direction (y down).
  static std::string ArrowFor(glm::vec2 direction);

  void Enabled() override;
  void Disabled() override;
  void EveryFrame() override;

 private:
  void TQ_GamePlayManager_OnGameStarted();
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
  void TQ_WaveManager_OnEnemySpawned(TQ_Enemy* enemy);
  void TQ_WaveManager_OnEnemyKilled(TQ_Enemy* enemy);
  void HideAll();
  /// Deactivates the pooled arrows and markers from the given counts on.
  void HideFrom(size_t arrows, size_t markers);
  // A copy of the arrow or the marker, with the parts placing it touches, found once when made.
  struct Pooled {
    Handle<Node> node;
    Handle<RectLayout> layout;
    Handle<TextLabel> label;
  };
  /// The pool's copy `index`, made if missing, active, placed at `at` and showing `text`.
  void Place(std::vector<Pooled>& pool, size_t index, const Handle<Node>& source, glm::vec2 at,
             const std::string& text);
  void ShowLeft();

  // A zombie as this frame sees it: where on the screen, how far.
  struct Seen {
    glm::vec3 screen;
    float distance;
  };
  bool playing_ = false;
  std::vector<Handle<TQ_Enemy>> enemies_;
  std::vector<Seen> outside_, inside_;  // this frame's, kept for their storage
  std::vector<Pooled> arrows_;
  std::vector<Pooled> markers_;
  std::string text_;  // the arrow being placed's text, kept for its storage
};

}  // namespace rr

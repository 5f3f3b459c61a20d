/*
 * Created copies the template at this node's position and rotation and keeps a handle to the copy;
 * with no template it logs an error and places nothing.
 */
#include "hud/LevelPiece.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"

namespace rr {

void LevelPiece::Describe(TypeBuilder<LevelPiece>& t) { t.Field("piece", &LevelPiece::piece); }
RR_REGISTER(LevelPiece)

void LevelPiece::Created() {
  Node* source = piece.Get();
  if (!source) {
    Log::Error("LevelPiece on '" + GetNode().Path() + "' has no piece: set \"piece\" to \"template:NAME\".");
    return;
  }
  Node& node = GetNode();
  placed = &Engine::Current().Instantiate(*source, Pose{node.Position(), node.Rotation()});
}

}  // namespace rr

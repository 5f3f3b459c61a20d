#pragma once
// The key bindings: named actions ("Forward", "Back", ...) bound to key codes. Each action is an
// InputComponent on a rebinding button; this component holds their list, answers key queries by
// action name for the rest of the game, and keeps the bindings in the text file "input.settings"
// of the data directory, one line per action: the action name, "=", the key code in decimal.
//
// The most recently created GameInput answers through Key(); on its first frame a GameInput makes
// that one load the file. Reading takes each line on its own: split at every "=", the first piece
// names the actions it binds (exactly, case and white space count), the second is a decimal number
// (white space around it and a sign allowed; anything else binds no key), later pieces are ignored;
// a line naming no action is skipped and the last line of an action wins. An action without a line
// keeps its key. A byte-order mark and CR LF line ends are read through, and only the first
// kMaxFileBytes of a file are read; what was skipped is said in one log line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class InputComponent;

/// The key-binding component.
class GameInput : public Component {
  RR_TYPE(GameInput)
 public:
  /// A bindings file longer than this is read only this far (a player's own edit gone wrong).
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  /// The key-binding component that answers queries: the most recently created one, or null once
  /// it is gone.
  static GameInput* Key();

  /// True while the key bound to the action is held.
  bool GetKey(std::string_view name) const;
  /// True in the frame in which the action's key went down.
  bool GetKeyDown(std::string_view name) const;
  /// True in the frame in which the action's key went up.
  bool GetKeyUp(std::string_view name) const;
  /// The key code bound to the action: the first action of the list with that exact name, or 0.
  int KeyCodeOf(std::string_view name) const;

  /// Loads the bindings file; without a file, the defaults (nothing is written then).
  void LoadSettings();
  /// Writes every action's binding to the file, replacing it whole.
  void SaveSettings();
  /// Every action back to its default key, in memory only.
  void DefaultSettings();
  /// For an authored Save button.
  void ButtonSave() { SaveSettings(); }
  /// For an authored Defaults button.
  void ButtonDefault() { DefaultSettings(); }

  /// True while an action's rebinding button is shown or waits for its key: the keys then belong
  /// to the controls page (Escape cancels a wait there rather than pausing the game).
  bool RebindingShown() const;

  /// The actions, in file order.
  const std::vector<Handle<InputComponent>>& Actions() const { return _input; }
  /// Full path of the bindings file.
  std::string FilePath() const;

  void Created() override;
  void FirstFrame() override;

 private:
  std::string TextForm() const;

  std::string fileName = "input.settings";
  std::vector<Handle<InputComponent>> _input;
};

}  // namespace rr

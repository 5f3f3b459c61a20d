#pragma once
// A drop-down list: shows the selected option and, when clicked, opens the list of options over
// everything else on its canvas; choosing one selects it and closes the list.
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace rr {

/// A choice of one option from a list.
class DropDown : public Selectable {
  RR_TYPE(DropDown)

 public:
  std::vector<std::string> options;                   ///< the entries, in order
  glm::vec4 color{0.95f, 0.95f, 0.95f, 1.0f};         ///< the shown entry's box
  glm::vec4 listColor{1.0f, 1.0f, 1.0f, 1.0f};        ///< the open list
  glm::vec4 selectedItemColor{0.8f, 0.88f, 1.0f, 1.0f};  ///< the selected entry in the list
  float captionSize = 20.0f;                          ///< entry text size, canvas units
  glm::vec4 captionColor{0.1f, 0.1f, 0.1f, 1.0f};     ///< entry text colour
  float itemHeight = 0.0f;                            ///< list rows; 0: the box's height
  UiEvent<int> onValueChanged;                        ///< raised with the new index

  /// The selected index.
  int Value() const { return value_; }
  /// Selects an entry (kept within the list), shows it, and raises the event if it changed.
  void SetValue(int index);
  /// Selects without raising the event; the shown text waits for RefreshShownValue.
  void SetValueWithoutNotify(int index);
  /// Shows the selected entry's text again (after the options or the selection changed).
  void RefreshShownValue();
  /// The text the box shows.
  const std::string& ShownText() const { return shownText_; }
  /// Appends entries.
  void AddOptions(const std::vector<std::string>& more);
  /// Removes every entry.
  void ClearOptions();
  /// True while the list is open.
  bool IsOpen() const { return open_; }
  /// Opens the list.
  void Show() { open_ = !options.empty(); }
  /// Closes the list.
  void Hide() { open_ = false; }

  void Created() override { RefreshShownValue(); }
  void Draw(UiDrawContext& context, const Rect& rect) override;
  void Click(int part) override;

  /// Part numbers of the open list's pointer targets: the items are 1..n, this is the backdrop.
  static constexpr int kBackdrop = -1;

 private:
  int Constrain(int index) const;
  int value_ = 0;
  std::string shownText_;
  bool open_ = false;
};

}  // namespace rr

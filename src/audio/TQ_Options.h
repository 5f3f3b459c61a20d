#pragma once
// The options panel: three quality toggles (low, medium, high) and the master volume. A toggle's
// node name picks the level ("Low", "Medium", "High"), which comes from the mobileQualityOptions
// of TQ_Settings; the master volume is the listener's and is stored at once as "MasterVolume".
// Every change made here raises OnOptionsChanged.
//
// In content the toggles are images with a Button beside them whose click calls SetQuality with
// the image ({"node": ".../Low", "component": "ImageWidget"}); the slider's value change calls
// SetMasterVolume with the slider.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ImageWidget;
class Slider;

/// Quality and master volume panel.
class TQ_Options : public Component {
  RR_TYPE(TQ_Options)
 public:
  /// Handler type of OnOptionsChanged.
  using OptionsChanged = std::function<void()>;

  Handle<ImageWidget> low;                      ///< toggle of the low level (node "Low")
  Handle<ImageWidget> med;                      ///< toggle of the medium level (node "Medium")
  Handle<ImageWidget> high;                     ///< toggle of the high level (node "High")
  glm::vec4 onColor{0.0f, 1.0f, 0.0f, 1.0f};    ///< the chosen toggle
  glm::vec4 offColor{0.5f, 0.5f, 0.5f, 1.0f};   ///< the others
  Handle<Slider> masterVolume;                  ///< 0 to 1

  /// Subscribes to OnOptionsChanged, raised after every change made through a panel.
  static Connection SubscribeOptionsChanged(OptionsChanged handler) { return OnOptionsChanged.Add(std::move(handler)); }
  /// Removes a subscription.
  static void UnsubscribeOptionsChanged(Connection connection) { OnOptionsChanged.Remove(connection); }

  /// Stores the slider's value as "MasterVolume" and gives it to the listener.
  void SetMasterVolume(Slider* slider);
  /// Highlights the toggle and sets the quality level its node names.
  void SetQuality(ImageWidget* toggle);

  void FirstFrame() override;
  void Enabled() override;

 private:
  void Highlight(ImageWidget* chosen);

  static inline Event<> OnOptionsChanged;
};

}  // namespace rr

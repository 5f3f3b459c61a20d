/*
 * Keeps one index as the open page and derives both the nodes' active state and the tab colours
 * from it, starting from startPage each time the component is enabled.
 */
#include "settings/OptionsPages.h"

#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace rr {

void OptionsPages::Describe(TypeBuilder<OptionsPages>& t) {
  t.Field("pages", &OptionsPages::pages)
      .Field("tabs", &OptionsPages::tabs)
      .Field("selectedColor", &OptionsPages::selectedColor)
      .Field("idleColor", &OptionsPages::idleColor)
      .Field("startPage", &OptionsPages::startPage)
      .Operation("ShowPage", &OptionsPages::ShowPage);
}
RR_REGISTER(OptionsPages)

void OptionsPages::Enabled() { ShowPage(startPage); }

// An index out of range is logged and changes nothing, so the page shown before stays open; with
// no pages at all, even 0 is refused.
void OptionsPages::ShowPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) {
    Log::Error("OptionsPages on " + GetNode().Name() + ": no page " + std::to_string(index) + "; pages are 0 to " +
               std::to_string(static_cast<int>(pages.size()) - 1));
    return;
  }
  // Set before the nodes are switched, so Page() already gives the new index to code that runs as
  // they are.
  page = index;
  // Hide first, so a page's components are disabled before the next one's are enabled.
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (Node* p = pages[i].Get(); p && static_cast<int>(i) != index) p->SetActive(false);
  if (Node* p = pages[static_cast<std::size_t>(index)].Get()) p->SetActive(true);
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (Button* b = tabs[i].Get()) b->color = static_cast<int>(i) == index ? selectedColor : idleColor;
}

}  // namespace rr

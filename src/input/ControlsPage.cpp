/*
 * Swaps the active flags of two nodes: opening hides the panel and shows the page, closing does
 * the reverse, and a null handle skips its half.
 */
#include "input/ControlsPage.h"

#include "platform/engine/FieldTraits.h"

namespace rr {

void ControlsPage::Describe(TypeBuilder<ControlsPage>& t) {
  t.Field("page", &ControlsPage::page)
      .Field("openedFrom", &ControlsPage::openedFrom)
      .Operation("Open", &ControlsPage::Open)
      .Operation("OpenOver", &ControlsPage::OpenOver)
      .Operation("Close", &ControlsPage::Close);
}
RR_REGISTER(ControlsPage)

bool ControlsPage::IsOpen() const { return page && page->ActiveInHierarchy(); }

void ControlsPage::Open() {
  if (Node* from = openedFrom.Get()) from->SetActive(false);
  if (Node* p = page.Get()) p->SetActive(true);
}

void ControlsPage::OpenOver(Node* panel) {
  // Must be set before Open, which hides the panel held here; Close later shows the same one.
  openedFrom = panel;
  Open();
}

void ControlsPage::Close() {
  if (Node* p = page.Get()) p->SetActive(false);
  if (Node* from = openedFrom.Get()) from->SetActive(true);
}

}  // namespace rr

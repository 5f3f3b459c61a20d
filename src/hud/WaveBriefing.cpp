/*
 * Turns a wave into label texts. On the first frame it picks the active daily wave or else the
 * latest wave of the list, merges its units into one line per name and writes those lines into the
 * rows, then the bonus and the best. The index overloads only look up the wave and hand its units
 * to the unit-list overloads, so merging and row filling exist in one place.
 */
#include "hud/WaveBriefing.h"

#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "core/DailyWave.h"
#include "core/WaveBests.h"
#include "hud/ResultCoins.h"
#include "hud/RunReport.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
// The UI headers first: the render field traits undefine the enum-naming macro they use.
#include "platform/ui/ImageWidget.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void WaveBriefing::Describe(TypeBuilder<WaveBriefing>& t) {
  t.Field("rows", &WaveBriefing::rows).Field("bonusText", &WaveBriefing::bonusText).Field("bestText", &WaveBriefing::bestText);
}
RR_REGISTER(WaveBriefing)

glm::vec4 WaveBriefing::KindColor(const Node* enemyTemplate) {
  // Light grey stands in when there is no template, and below when it has no mesh, so a marker
  // still gets a colour.
  if (!enemyTemplate) return glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
  const std::vector<MeshRenderer*> meshes = enemyTemplate->FindAllInChildren<MeshRenderer>(true);
  // Only the red, green and blue of the albedo are taken; alpha is set to 1, so a translucent body
  // still gives an opaque marker.
  for (const MeshRenderer* mesh : meshes)
    if (mesh->GetNode().Name() == "Body") return glm::vec4(glm::vec3(mesh->albedo), 1.0f);
  return meshes.empty() ? glm::vec4(0.8f, 0.8f, 0.8f, 1.0f) : glm::vec4(glm::vec3(meshes.front()->albedo), 1.0f);
}

std::vector<WaveBriefing::Line> WaveBriefing::Roster(int index) {
  const TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || index < 0 || index >= static_cast<int>(waves->wave.size())) return {};
  return Roster(waves->wave[index].waveUnit);
}

std::vector<WaveBriefing::Line> WaveBriefing::Roster(const std::vector<TQ_WaveUnit>& units) {
  std::vector<Line> lines;
  for (const TQ_WaveUnit& unit : units) {
    // Units with a zero or negative amount are dropped before merging, so they neither take a row
    // nor lower another unit's count.
    if (unit.amount <= 0) continue;
    bool merged = false;
    for (Line& line : lines)
      if (line.name == unit.name) {
        line.amount += unit.amount;
        merged = true;
      }
    // The first unit of a name fixes the line's place and colour; later ones add only their
    // amount. Units of 5 A, 3 B and 2 A give 7 A, then 3 B.
    if (!merged) lines.push_back({unit.name, unit.amount, KindColor(unit.enemy.Get())});
  }
  return lines;
}

void WaveBriefing::Show(int index, const std::string& stem) {
  const TQ_Waves* waves = TQ_Waves::Instance();
  // An index outside the list still fills the panel: no row shows, the bonus reads 0 and the best
  // is the one for the stem.
  if (!waves || index < 0 || index >= static_cast<int>(waves->wave.size())) return Show(std::vector<TQ_WaveUnit>{}, 0, stem);
  Show(waves->wave[index].waveUnit, waves->wave[index].waveCompletedPoints, stem);
}

void WaveBriefing::Show(const std::vector<TQ_WaveUnit>& units, int bonus, const std::string& stem) {
  const std::vector<Line> roster = Roster(units);
  for (size_t r = 0; r < rows.size(); ++r) {
    Node* row = rows[r].Get();
    if (!row) continue;
    const bool last = r + 1 == rows.size();
    row->SetActive(r < roster.size());
    if (r >= roster.size()) continue;
    std::string caption = std::to_string(roster[r].amount) + " x " + ResultCoins::Spaced(roster[r].name);
    // The extra figure sums units, not kinds: with 3 rows and kinds counting 4, 6, 2, 3 and 1, the
    // third row shows its own 2 and "(+4 more)".
    if (last && roster.size() > rows.size()) {
      int more = 0;
      for (size_t k = r + 1; k < roster.size(); ++k) more += roster[k].amount;
      caption += " (+" + std::to_string(more) + " more)";
    }
    if (Node* label = row->Find("Label"))
      if (TextLabel* text = label->Get<TextLabel>()) text->SetText(caption);
    if (Node* marker = row->Find("Marker"))
      if (ImageWidget* image = marker->Get<ImageWidget>()) image->color = roster[r].color;
  }
  if (TextLabel* text = bonusText.Get()) text->SetText("Bonus: " + std::to_string(bonus) + " coins");
  if (TextLabel* text = bestText.Get()) text->SetText(WaveBests::Summary(stem));
}

void WaveBriefing::FirstFrame() {
  const std::string stem = RunReport::waveStemOverride.empty() ? WaveBests::CurrentStem() : RunReport::waveStemOverride;
  // A daily wave already won today pays no bonus, and the briefing says 0.
  if (const DailyWave::Plan* daily = DailyWave::Active()) Show(daily->roster, DailyWave::PayoutOpen(daily->date) ? daily->bonus : 0, stem);
  else Show(TQ_API::GetLatestWave(), stem);
}

}  // namespace rr

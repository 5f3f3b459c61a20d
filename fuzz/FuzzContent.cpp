// The content loaders: the first byte picks the kind of file, the rest is its text. Scenes,
// templates and assets are loaded by name from a content directory that also holds the shipped
// files, so that includes, references and cycles through real templates are reachable.
#include "FuzzSupport.h"

#include "platform/ads/AdNetworkConfig.h"
#include "platform/audio/AudioSynth.h"
#include "platform/input/InputConfig.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

using namespace rr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Engine& engine = fuzz::TheEngine();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::filesystem::path content = fuzz::Scratch() / "content";
  std::string error;
  switch (data[0] % 11) {
    case 0: {
      fuzz::WriteFile(content / "scenes" / "Fuzz.json", text);
      Resources::Clear();
      std::vector<ContentError> errors;
      auto roots = Resources::LoadSceneRoots("Fuzz", &errors);
      if (!roots.empty() && !errors.empty()) std::abort();  // a failed load hands out nothing
      break;
    }
    case 1: {
      fuzz::WriteFile(content / "templates" / "Fuzz.json", text);
      Resources::Clear();
      if (Node* t = Resources::Template("Fuzz")) engine.Instantiate(*t);
      break;
    }
    case 2:
      fuzz::WriteFile(content / "assets" / "Fuzz.json", text);
      Resources::Clear();
      Resources::AnyAsset("Fuzz");
      break;
    case 3:
      fuzz::WriteFile(content / "build.json", text);
      Resources::Clear();
      Resources::BuildList();
      break;
    case 4: SynthesizeClipFromText(text, "fuzz", "audio/fuzz.json"); break;
    case 5: InputConfig::Parse(text, "input/axes.json", &error); break;
    case 6: ParseAnimatorJson(text, "animations/fuzz.animator.json", &error); break;
    case 7: {
      QualitySettings quality;
      quality.LoadJson(text, "render/quality.json", &error);
      break;
    }
    case 8: {
      PhysicsSettings settings;
      settings.LoadText(text, "physics/settings.json", error);
      PhysicsLayers layers;
      layers.LoadText(text, "physics/layers.json", error);
      break;
    }
    case 9: ParseMeshJson(text, "fuzz.mesh.json", &error); break;
    default: AdNetworkConfig::Parse(text, "ads/network.json", error); break;
  }
  // Destruction is deferred to the end of a frame: run one so that instantiated copies go.
  for (Scene* s : engine.Scenes())
    for (auto& root : s->Roots()) engine.Destroy(*root);
  engine.RunFrame(1.0f / 60.0f);
  return 0;
}

// The preference store: values of every type round-trip exactly through the store; the prefs
// command takes any key and value and lists each key on one line; and any bytes where the store's
// file should be open (or are moved aside) without a crash.
#include "FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsCommand.h"

using namespace rr;

namespace {

void RoundTrip(PreferenceStore& store, std::uint8_t kind, const std::string& key, const std::string& value) {
  switch (kind % 3) {
    case 0: {
      std::int32_t v = 0;
      std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
      if (!store.SetInt(key, v) || store.GetInt(key, v ^ 1) != v) std::abort();
      break;
    }
    case 1: {
      float v = 0;
      std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
      if (!store.SetFloat(key, v)) std::abort();
      float back = store.GetFloat(key, 1.0f);
      if (std::isnan(v) ? !std::isnan(back) : std::memcmp(&back, &v, sizeof v) != 0 && back != v) std::abort();
      break;
    }
    default:
      if (!store.SetString(key, value) || store.GetString(key, "x" + value) != value) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Log::SetEcho(false);
  static std::unique_ptr<PreferenceStore> memory = PreferenceStore::OpenInMemory();
  const std::uint8_t mode = data[0];
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t keyLength = std::min<size_t>(static_cast<std::uint8_t>(rest[0]), rest.size() - 1);
  std::string key = rest.substr(1, keyLength);
  std::string value = rest.substr(1 + keyLength);
  const std::filesystem::path dir = fuzz::Scratch() / "prefs";
  switch (mode % 8) {
    case 0:  // a damaged or foreign file where the store should be
      std::filesystem::remove_all(dir);
      fuzz::WriteFile(dir / PreferenceStore::kFileName, rest);
      PreferenceStore::Open(dir)->Entries();
      break;
    case 1: {  // the support command with any key and value
      std::filesystem::remove_all(dir);
      std::ostringstream out, err;
      const char* types[] = {"int", "float", "string"};
      RunPrefsCommand({"set", key, types[mode / 8 % 3], value}, dir.string(), out, err);
      std::ostringstream list, listErr;
      if (RunPrefsCommand({"list"}, dir.string(), list, listErr) != 0) std::abort();
      std::string lines = list.str();
      if (std::count(lines.begin(), lines.end(), '\n') > 1) std::abort();  // one key, one line
      break;
    }
    default: RoundTrip(*memory, mode / 8, key, value);
  }
  return 0;
}

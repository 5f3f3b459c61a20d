/*
 * Holds the one store of the process in a single owning slot and forwards the static calls to it.
 * Reads look at the slot directly and fall back to the caller's default when it is empty. Changes
 * and Save go through ForWrite, which logs the refused call and yields null, so the caller gets
 * false. Open, OpenInMemory, Use, Swap and Close replace what the slot holds.
 */
#include "platform/prefs/Prefs.h"

#include "platform/engine/Log.h"

namespace rr {
namespace {

// A function-local static is built on first use, so even a call made during static initialisation
// finds a valid, empty slot. It is returned by reference because callers reset, assign and swap it
// in place.
std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// A write with no store is a start-up ordering fault: say which call and how to fix it.
PreferenceStore* ForWrite(std::string_view operation, std::string_view key) {
  PreferenceStore* store = Current().get();
  if (!store) {
    std::string call = std::string(operation) + (key.empty() ? "()" : "(\"" + std::string(key) + "\")");
    Log::Error("Preference store: " + call +
               " was called before the store was opened; the change is lost. Fix: call "
               "rr::Prefs::Open(dataDir) at start-up, before any scene loads.");
  }
  return store;
}

}  // namespace

PreferenceStore& Prefs::Open(const std::filesystem::path& dataDir) {
  // The old store closes first so that reopening the same file never holds two connections.
  Current().reset();
  // The slot is empty while this runs, so a Prefs read made from inside the opening gets its
  // default.
  Current() = PreferenceStore::Open(dataDir);
  return *Current();
}

PreferenceStore& Prefs::OpenInMemory() {
  Current() = PreferenceStore::OpenInMemory();
  return *Current();
}

void Prefs::Use(std::unique_ptr<PreferenceStore> store) { Current() = std::move(store); }
std::unique_ptr<PreferenceStore> Prefs::Swap(std::unique_ptr<PreferenceStore> store) {
  // After the swap the parameter owns the previous store, so returning it hands over ownership and
  // closes nothing.
  std::swap(Current(), store);
  return store;
}
void Prefs::Close() { Current().reset(); }
bool Prefs::IsOpen() { return Current() != nullptr; }
PreferenceStore* Prefs::Store() { return Current().get(); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Current() ? Current()->GetInt(key, defaultValue) : defaultValue;
}

bool Prefs::SetInt(std::string_view key, std::int32_t value) {
  PreferenceStore* store = ForWrite("SetInt", key);
  return store && store->SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Current() ? Current()->GetFloat(key, defaultValue) : defaultValue;
}

bool Prefs::SetFloat(std::string_view key, float value) {
  PreferenceStore* store = ForWrite("SetFloat", key);
  return store && store->SetFloat(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  // The default is copied into an owning string, so the result does not depend on the caller's
  // view staying alive.
  return Current() ? Current()->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  PreferenceStore* store = ForWrite("SetString", key);
  return store && store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return Current() && Current()->HasKey(key); }

bool Prefs::DeleteKey(std::string_view key) {
  PreferenceStore* store = ForWrite("DeleteKey", key);
  return store && store->DeleteKey(key);
}

bool Prefs::DeleteAll() {
  // The empty key makes the log line read DeleteAll() with no argument.
  PreferenceStore* store = ForWrite("DeleteAll", "");
  return store && store->DeleteAll();
}

bool Prefs::Save() {
  PreferenceStore* store = ForWrite("Save", "");
  return store && store->Save();
}

}  // namespace rr

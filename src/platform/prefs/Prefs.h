#pragma once
// The process-wide preference store the game reads and writes: Prefs::GetInt("Currency", 0).
// The start-up code opens it once (Prefs::Open with the data directory); until then reads give their
// defaults and writes are refused with a log line that says so.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace rr {

/// Static access to the one open PreferenceStore; every call forwards to it.
class Prefs {
 public:
  /// Opens dataDir/prefs.db as the process's store, closing any store open before.
  static PreferenceStore& Open(const std::filesystem::path& dataDir);
  /// Opens an empty store in memory as the process's store (tests; nothing is kept).
  static PreferenceStore& OpenInMemory();
  /// Makes `store` the process's store, closing any store open before; null just closes.
  static void Use(std::unique_ptr<PreferenceStore> store);
  /// Makes `store` the process's store and hands back the one open before (null if none), open:
  /// an instant replay plays on a copy and puts the player's store back untouched.
  static std::unique_ptr<PreferenceStore> Swap(std::unique_ptr<PreferenceStore> store);
  /// Closes the process's store; later calls act as if none had been opened.
  static void Close();
  /// True while a store is open.
  static bool IsOpen();
  /// The open store, or null.
  static PreferenceStore* Store();

  /// PreferenceStore::GetInt on the open store; defaultValue when none is open.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  /// PreferenceStore::SetInt on the open store.
  static bool SetInt(std::string_view key, std::int32_t value);
  /// PreferenceStore::GetFloat on the open store; defaultValue when none is open.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// PreferenceStore::SetFloat on the open store.
  static bool SetFloat(std::string_view key, float value);
  /// PreferenceStore::GetString on the open store; defaultValue when none is open.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// PreferenceStore::SetString on the open store.
  static bool SetString(std::string_view key, std::string_view value);
  /// PreferenceStore::HasKey on the open store; false when none is open.
  static bool HasKey(std::string_view key);
  /// PreferenceStore::DeleteKey on the open store.
  static bool DeleteKey(std::string_view key);
  /// PreferenceStore::DeleteAll on the open store.
  static bool DeleteAll();
  /// PreferenceStore::Save on the open store.
  static bool Save();
};

}  // namespace rr

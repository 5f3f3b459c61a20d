#pragma once
// The support command `rotten-road prefs …` and the --dump-prefs output.
#include <ostream>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace rr {

/// Runs `prefs list | get KEY | set KEY int|float|string VALUE | delete KEY | clear` on
/// dataDir/prefs.db. `args` are the words after "prefs" (a leading "prefs" is skipped too).
/// `list` prints "KEY TYPE VALUE" per key, sorted by key, with backslash, newline and carriage
/// return in keys and strings written as \\, \n and \r; `get` prints the raw value alone.
/// Returns 0 on success, 1 when the key is absent or the store cannot be written, 2 on bad
/// arguments; every failure prints one line to err.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);

/// Every key of the process's open store (Prefs) as one JSON object, key -> value: integers as
/// JSON integers, reals as JSON numbers with a decimal point, strings as strings; "{}" if none is open.
std::string DumpPrefsJson();
/// The same for a given store.
std::string DumpPrefsJson(const PreferenceStore& store);

}  // namespace rr

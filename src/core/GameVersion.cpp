// The game's own version string, shown in the log at start.
namespace rr {
const char* GameVersion() { return "0.1.0"; }
}  // namespace rr

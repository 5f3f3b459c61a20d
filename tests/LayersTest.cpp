// The layer rule, checked in the sources: the game includes platform headers only, and never one
// that brings SDL, GL, OpenAL, Bullet, SQLite or stb with it; the platform never includes the game;
// and folders do not include each other in a circle. Platform modules are layered by every
// include; game subsystems call each other by design (the vehicle and the gameplay manager, the
// weapons and the enemies), so among game folders only what headers include must form no circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace rr::test {
namespace {

namespace fs = std::filesystem;

struct Include {
  int line = 0;
  bool angled = false;   // <...>
  std::string text;      // as written
  std::string resolved;  // a file of src/, relative to it; empty if none
};

struct SourceFile {
  std::string folder;  // "platform/render", "combat", "" for src/main.cpp
  std::vector<Include> includes;
};

bool IsHeader(const std::string& path) { return path.ends_with(".h"); }
bool IsPlatform(const std::string& folder) { return folder.starts_with("platform/") || folder == "platform"; }

std::string FolderOf(const std::string& rel) {
  const auto first = rel.find('/');
  if (first == std::string::npos) return "";
  if (rel.compare(0, first, "platform") == 0) {
    const auto second = rel.find('/', first + 1);
    return second == std::string::npos ? "platform" : rel.substr(0, second);
  }
  return rel.substr(0, first);
}

// Headers of the libraries only the platform may see.
bool IsThirdParty(const std::string& include) {
  static const char* const kPrefixes[] = {"SDL",        "GLES",   "EGL/",        "KHR/",    "AL/",
                                          "bullet/",    "btBullet", "BulletCollision/", "BulletDynamics/",
                                          "LinearMath/", "sqlite3", "stb_",        "stb/"};
  for (const char* p : kPrefixes)
    if (include.starts_with(p)) return true;
  return false;
}

std::map<std::string, SourceFile> ReadSources(const fs::path& src) {
  std::map<std::string, SourceFile> files;
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    SourceFile& file = files[rel];
    file.folder = FolderOf(rel);
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (!std::regex_search(text, m, kInclude)) continue;
      Include inc{line, m[1] == "<", m[2], ""};
      if (!inc.angled) {
        const fs::path beside = entry.path().parent_path() / inc.text;
        if (fs::exists(src / inc.text)) inc.resolved = fs::path(inc.text).lexically_normal().generic_string();
        else if (fs::exists(beside)) inc.resolved = fs::relative(beside, src).lexically_normal().generic_string();
      }
      file.includes.push_back(inc);
    }
  }
  return files;
}

class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    files = ReadSources(fs::path(RR_SOURCE_DIR) / "src");
    ASSERT_GT(files.size(), 100u) << "the sources were not found under " << RR_SOURCE_DIR;
  }

  // The first third-party include reachable from rel through quoted includes, as a chain
  // "a.h -> b.h:12 <SDL.h>"; empty if there is none.
  std::string ThirdPartyChain(const std::string& rel) {
    if (auto it = chains.find(rel); it != chains.end()) return it->second;
    chains[rel] = "";  // a circle of headers adds nothing
    std::string found;
    for (const Include& inc : files[rel].includes) {
      if (inc.angled && IsThirdParty(inc.text)) {
        found = rel + ":" + std::to_string(inc.line) + " <" + inc.text + ">";
        break;
      }
      if (!inc.resolved.empty() && IsHeader(inc.resolved)) {
        const std::string deeper = ThirdPartyChain(inc.resolved);
        if (!deeper.empty()) {
          found = rel + ":" + std::to_string(inc.line) + " -> " + deeper;
          break;
        }
      }
    }
    return chains[rel] = found;
  }

  std::map<std::string, SourceFile> files;
  std::map<std::string, std::string> chains;
};

TEST_F(Layers, GameSeesNoThirdPartyHeaderEvenThroughThePlatform) {
  std::vector<std::string> problems;
  for (const auto& [rel, file] : files) {
    if (IsPlatform(file.folder)) continue;
    const std::string chain = ThirdPartyChain(rel);
    if (!chain.empty()) problems.push_back(chain);
  }
  EXPECT_TRUE(problems.empty())
      << "game files must not see SDL, GL, OpenAL, Bullet, SQLite or stb headers, not even through a "
         "platform header; move the include into the platform's .cpp (or forward-declare):\n  "
      << ::testing::PrintToString(problems);
}

TEST_F(Layers, PlatformIncludesNoGameHeader) {
  std::vector<std::string> problems;
  for (const auto& [rel, file] : files) {
    if (!IsPlatform(file.folder)) continue;
    for (const Include& inc : file.includes)
      if (!inc.resolved.empty() && !IsPlatform(FolderOf(inc.resolved)))
        problems.push_back(rel + ":" + std::to_string(inc.line) + " includes \"" + inc.text + "\"");
  }
  EXPECT_TRUE(problems.empty()) << "the platform never includes the game; give the platform a hook "
                                   "(an event, a registered type, an interface) that the game fills:\n  "
                                << ::testing::PrintToString(problems);
}

TEST_F(Layers, FoldersIncludeEachOtherInNoCircle) {
  // folder -> folder -> one include that makes the edge, for the message
  std::map<std::string, std::map<std::string, std::string>> edges;
  for (const auto& [rel, file] : files) {
    const bool platform = IsPlatform(file.folder);
    if (!platform && !IsHeader(rel)) continue;
    for (const Include& inc : file.includes) {
      if (inc.resolved.empty()) continue;
      const std::string to = FolderOf(inc.resolved);
      if (to == file.folder || to.empty() || file.folder.empty()) continue;
      edges[file.folder].try_emplace(to, rel + ":" + std::to_string(inc.line) + " includes \"" + inc.text + "\"");
    }
  }
  std::vector<std::string> circles;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const auto& [to, why] : edges[folder]) {
      if (state[to] == 1) {
        std::string circle;
        auto at = std::find(path.begin(), path.end(), to);
        for (auto it = at; it != path.end(); ++it) {
          const std::string& next = (it + 1 == path.end()) ? to : *(it + 1);
          circle += "\n    " + *it + " -> " + next + " (" + edges[*it][next] + ")";
        }
        circles.push_back(circle);
      } else if (state[to] == 0) {
        visit(to);
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, out] : edges)
    if (state[folder] == 0) visit(folder);
  EXPECT_TRUE(circles.empty()) << "folders that include each other cannot be understood or built "
                                  "apart; move the shared piece down a layer or put an interface "
                                  "where the lower folder needs the upper one:"
                               << ::testing::PrintToString(circles);
}

}  // namespace
}  // namespace rr::test

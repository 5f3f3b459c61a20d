#pragma once
// Runs the game binary with arguments and returns what it printed (stdout and stderr together).
#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace rr::test {

inline std::string RunGame(const std::string& args) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((std::string(RR_GAME_BINARY) + " " + args + " 2>&1").c_str(), "r"),
                                             pclose);
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

}  // namespace rr::test

// A child process writes the store and is SIGKILLed at a random moment (mid-write, between writes,
// while opening); every write it was told had returned must be in the store, which must open
// cleanly afterwards. make test runs a few rounds; make soak runs many (RR_KILL_ROUNDS).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace rr {
namespace {

constexpr int kKeys = 40;

int Rounds() {
  const char* env = std::getenv("RR_KILL_ROUNDS");
  return env ? std::max(1, std::atoi(env)) : 6;
}

// Every seventh value is written as a string, to a key of its own.
std::string KeyOf(int value) { return (value % 7 == 0 ? "s" : "k") + std::to_string(value % kKeys); }

// Writes keys k0..k39 round-robin with rising values, telling the parent after each write returns.
[[noreturn]] void Writer(const std::filesystem::path& dir, int ackFd, int first) {
  auto store = PreferenceStore::Open(dir);
  for (int value = first;; ++value) {
    bool ok = value % 7 == 0 ? store->SetString(KeyOf(value), std::to_string(value)) : store->SetInt(KeyOf(value), value);
    if (!ok || write(ackFd, &value, sizeof value) != sizeof value) _exit(3);
  }
}

TEST_F(PrefsDirTest, EveryAcknowledgedWriteSurvivesASigkillAtARandomMoment) {
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::map<std::string, int> acked;  // key -> the last value the child said was written
  int next = 0;
  for (int round = 0, rounds = Rounds(); round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      Writer(dir, pipeFds[1], next);
    }
    close(pipeFds[1]);
    // Kill after a random number of acknowledged writes, a random fraction of a write later; now and
    // then before the first write even returned (while the store opens).
    int waitFor = std::uniform_int_distribution<int>(0, 300)(random);
    int value = 0, seen = 0;
    while (seen < waitFor && read(pipeFds[0], &value, sizeof value) == sizeof value) {
      ++seen;
      acked[KeyOf(value)] = value;
    }
    usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    kill(child, SIGKILL);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) acked[KeyOf(value)] = value;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;

    Log::StartCapture();
    auto store = PreferenceStore::Open(dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    int highest = next - 1;
    for (const auto& [key, last] : acked) {
      // A write may have committed without its acknowledgement getting out: later, never earlier.
      int stored = key[0] == 's' ? std::atoi(store->GetString(key, "-1").c_str()) : store->GetInt(key, -1);
      ASSERT_GE(stored, last) << key;
      ASSERT_EQ(stored % kKeys, last % kKeys) << key;
      highest = std::max(highest, stored);
    }
    for (const PrefEntry& e : store->Entries()) {
      if (const auto* i = std::get_if<std::int32_t>(&e.value)) highest = std::max(highest, *i);
      if (const auto* s = std::get_if<std::string>(&e.value)) highest = std::max(highest, std::atoi(s->c_str()));
    }
    next = highest + 1;
  }
}

}  // namespace
}  // namespace rr

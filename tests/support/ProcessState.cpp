// Puts the process-wide state back after every test, so that the whole test binary passes in one
// process as each test passes alone: the content directories of the loader and the clip library
// (tests point them at throwaway directories that are gone afterwards), their caches, the content
// error count, the preference store, the log's capture and echo, and the shared input.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace {

using rr::AudioClips;
using rr::ContentErrors;
using rr::Input;
using rr::Log;
using rr::Prefs;
using rr::Resources;

class RestoreProcessState : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::string content = std::string(RR_SOURCE_DIR) + "/content";
    Resources::SetContentDirectory(content);
    Resources::Clear();
    AudioClips::SetContentDirectory(content);
    AudioClips::Clear();
    ContentErrors::Reset();
    Prefs::Close();
    Log::StopCapture();
    Log::SetEcho(false);
    Input::SetLiveApart(false);
    Input::Main().Reset();
    Input::Main().LoadConfig(content + "/input/axes.json");
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreProcessState);
  return true;
}();

}  // namespace

// The render traits come first on purpose: a header that retracted the naming macro after use
// broke every file that included the UI traits after it, so this file must keep compiling.
#include "platform/render/RenderFieldTraits.h"
#include "platform/ui/UiFieldTraits.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(NamedEnumHeaders, RenderAndUiNamesLiveSideBySideInOneFile) {
  EXPECT_EQ(EnumNames<LightKind>::kNames[2].second, "Spot");
  EXPECT_EQ(EnumNames<TextAlign>::kNames[1].second, "Center");
}

}  // namespace
}  // namespace rr

/*
 * Binds the three name and index pairs to string keys, so renaming a member leaves the keys used
 * in content unchanged.
 */
#include "core/QualityOptions.h"

namespace rr {

void QualityOptions::Describe(TypeBuilder<QualityOptions>& t) {
  t.Field("lowName", &QualityOptions::lowName)
      .Field("lowIndex", &QualityOptions::lowIndex)
      .Field("medName", &QualityOptions::medName)
      .Field("medIndex", &QualityOptions::medIndex)
      .Field("highName", &QualityOptions::highName)
      .Field("highIndex", &QualityOptions::highIndex);
}
RR_REGISTER(QualityOptions)

}  // namespace rr

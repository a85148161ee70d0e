#include "feed/content_model.h"

#include <atomic>
#include <cmath>

#include "feed/image_sections.h"
#include "platform/decimal.h"

namespace tc {

unsigned long long ModelRevision::next() {
  // Models are made on the feed's parse thread too.
  static std::atomic<unsigned long long> last{0};
  return ++last;
}

ContentModel::ContentModel() {
  for (const ImageSection& s : kImageSections) (this->*s.field).resize(s.slots);
}

int townsToShow(double despliega) {
  // The whole numbers j >= 1 with j < despliega + 1; NaN and negatives give none.
  if (!(despliega > 0)) return 0;
  if (despliega >= ContentModel::kTowns) return ContentModel::kTowns;
  return static_cast<int>(std::ceil(despliega));
}

std::string numberText(double value) {
  if (std::isnan(value)) return "0";  // the feed reader never gives NaN; shown as absent
  if (value == 0) return "0";          // also -0.0, which would print as "-0"
  if (std::fabs(value) >= 1e15 || std::isinf(value)) return decimal::shortest(value);
  return decimal::fixed(value, value == std::trunc(value) ? 0 : 2);
}

}  // namespace tc

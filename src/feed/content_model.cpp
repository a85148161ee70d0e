#include "feed/content_model.h"

#include <cmath>

namespace tc {

int townsToShow(double despliega) {
  // The whole numbers j >= 1 with j < despliega + 1; NaN and negatives give none.
  if (!(despliega > 0)) return 0;
  if (despliega >= ContentModel::kTowns) return ContentModel::kTowns;
  return static_cast<int>(std::ceil(despliega));
}

}  // namespace tc

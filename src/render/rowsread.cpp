/*
 * Keeps `rnos` ascending and free of repeats, which `maxRNo` and the intersection in `common`
 * depend on.
 */
#include "render/rowsread.h"

#include <algorithm>
#include <iterator>

namespace kp::render {

RowsRead RowsRead::of(std::vector<qint64> rnos) {
    std::sort(rnos.begin(), rnos.end());
    // `unique` drops only neighbouring repeats, hence the sort first: 7, 3, 7 becomes 3, 7.
    rnos.erase(std::unique(rnos.begin(), rnos.end()), rnos.end());
    return {true, std::move(rnos)};
}

RowsRead RowsRead::common(const RowsRead& a, const RowsRead& b) {
    if (!a.queried) return b;
    if (!b.queried) return a;
    RowsRead both{true, {}};
    std::set_intersection(a.rnos.begin(), a.rnos.end(), b.rnos.begin(), b.rnos.end(), std::back_inserter(both.rnos));
    return both;
}

}  // namespace kp::render

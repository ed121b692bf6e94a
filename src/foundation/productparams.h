#pragma once
// The product parameters: product-wide options of the parameter table and a
// few per-user settings of this computer, loaded once at start-up into the
// process-wide values of globals.h. On the way the business date is checked
// and repaired, the customer display's port is reset, and three tables of the
// wider product are brought up to date.

#include <QString>
#include <functional>

namespace kp {

// The notices the loader shows in the confirmation dialog (OK alone).
using ParamNotice = std::function<void(const QString& message, const QString& caption)>;

// Loads the product parameters (globals.h lists each value). Every
// value gets its default first, so a failure part-way leaves defaults, never
// empty values. `notice` defaults to the confirmation dialog.
void InitDO3(const ParamNotice& notice = {});

// Gives every product parameter its default value.
void resetProductParams();

}  // namespace kp

/*
 * Rethrows the exception being handled and sorts it by type, most specific handler first, so a
 * catch-all block gets a number and description without knowing what was thrown.
 */
#include "platform/core/error.h"

#include <new>

namespace kp {

ErrorValue currentError() {
    std::exception_ptr p = std::current_exception();
    if (!p) return {};
    try {
        std::rethrow_exception(p);
    } catch (const Error& e) {
        return e.value();
    } catch (const std::bad_alloc&) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception& e) {
        return {err::InvalidCall, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {err::InvalidCall, QStringLiteral("Unknown error")};
    }
}

}  // namespace kp

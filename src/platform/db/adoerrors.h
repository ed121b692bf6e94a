#pragma once
// Error numbers the classic data objects raised, kept so error records read
// the same as before.

#include <cstdint>

namespace kp::db::ado {
// "Either BOF or EOF is True, or the current record has been deleted."
inline constexpr std::int32_t BofOrEof = -2146825267;
// "Item cannot be found in the collection corresponding to the requested name or ordinal."
inline constexpr std::int32_t ItemNotFound = -2146825023;
// "Operation is not allowed when the object is closed."
inline constexpr std::int32_t ObjectClosed = -2146824584;
// "Provider cannot be found. It may not be properly installed."
inline constexpr std::int32_t ProviderNotFound = -2146824582;
}  // namespace kp::db::ado

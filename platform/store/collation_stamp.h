#pragma once

#include <cstdint>

namespace platform::store {

// A number that changes whenever the installed collation order or case pairs change. A file keeps the
// stamp its key indexes were built under (in the header's application id); an index built under another
// order would walk and compare wrongly, so an open that meets another stamp rebuilds the keys. Never 0.
std::int32_t CollationStamp();

} // namespace platform::store

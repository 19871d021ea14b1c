#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace maintenance {

// Shows the folder the search is entering (the window puts it in its status line and repaints).
using SearchShow = std::function<void(const std::string& folder)>;

// Searches folder and everything below it, depth first in name order, for the first folder that holds
// fileName, and puts that folder into Glo.BUTIL_Path. A folder's own file is tested after each of its
// entries, so a folder whose "." sorts first is tested before its sub-folders are searched. Answers true on
// a find, and at once, without searching, when Glo.BUTIL_Path is not empty: that ends every level above a
// find.
//
// The search ends on any tree: a folder link that leads back into a folder being searched is passed over,
// as are folders whose listing path would exceed 259 characters and the kernel's own trees.
bool FindButil(std::string_view folder, std::string_view fileName, const SearchShow& show);

} // namespace maintenance

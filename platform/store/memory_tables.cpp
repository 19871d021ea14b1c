#include "platform/store/memory_tables.h"

#include <map>

namespace platform::store {

std::string MemoryUri(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "file:tavlo_";
    for (unsigned char ch : name) {
        bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (plain) {
            out += static_cast<char>(ch);
        } else {
            out += '_';
            out += digits[ch >> 4];
            out += digits[ch & 0x0F];
        }
    }
    return out + "?mode=memory&cache=shared";
}

std::shared_ptr<SharedTable> SharedTableFor(const std::string& name) {
    static std::mutex registryLock;
    static std::map<std::string, std::shared_ptr<SharedTable>> registry;
    std::lock_guard guard(registryLock);
    auto found = registry.find(name);
    if (found != registry.end()) {
        return found->second;
    }
    auto table = std::make_shared<SharedTable>();
    table->uri = MemoryUri(name);
    if (table->keeper.Open(table->uri, kMemoryOpenFlags) != SQLITE_OK) {
        return nullptr;
    }
    registry.emplace(name, table);
    return table;
}

} // namespace platform::store

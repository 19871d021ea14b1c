#pragma once

#include <string>

namespace platform::store {

// The raw key of the files encrypted under an owner name, in the engine's raw-key form ("x'<64 hex>'").
// Derived once per process and owner name (PBKDF2-HMAC-SHA256): an open then skips the engine's own
// derivation, which costs tens of milliseconds. Empty when the derivation fails.
std::string RawKeyForOwner(const std::string& ownerName);

// Starts the derivation for an owner name on a thread of its own, so that it runs while the program is still
// starting; RawKeyForOwner then waits for it instead of deriving again. That thread also readies the crypto
// library's algorithms that the first open of a file would otherwise fetch.
void StartKeyForOwner(const std::string& ownerName);

// Waits until every derivation started ahead has ended. The crypto library tears itself down when the
// process exits, and a derivation still inside it then crashes or spins: every way out of the program
// passes through here first (a start refused because another copy runs ends within the derivation's time).
void FinishKeyDerivations();

// Calls FinishKeyDerivations when it goes, so that no return from main can forget it.
class KeyDerivationsFinisher {
public:
    KeyDerivationsFinisher() = default;
    ~KeyDerivationsFinisher() { FinishKeyDerivations(); }
    KeyDerivationsFinisher(const KeyDerivationsFinisher&) = delete;
    KeyDerivationsFinisher& operator=(const KeyDerivationsFinisher&) = delete;
};

} // namespace platform::store

#pragma once

#include "platform/store/schema.h"
#include "platform/store/store_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

class FileManager;
struct CursorState;
struct OpenFileState;

// A walk over one open file (the cursor must not outlive its file manager) in the order of one of its keys (or in
// record order), loading each record it reads into the file's record buffer. Positions are key values plus the row
// number, so a page of n records costs O(n) whatever the size of the file, and a delete or add between reads never
// disturbs the walk. No statement stays active between calls, so a walk holds no lock while the caller waits. A list
// window keeps one cursor per list; the file manager keeps one for its own reads.
class Cursor {
public:
    explicit Cursor(FileManager& file);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The key to walk by; empty: record order. Clears the range.
    int SetOrder(std::string_view keyLabel);
    // An order that is no key of the file, such as a list sorted by its column headers: the fields in turn,
    // each ascending or descending, texts compared with or without regard to case. No index serves it, so
    // every page costs a sort of the file. Clears the range.
    int SetOrderBy(const std::vector<KeyComponent>& components, bool caseSensitive);
    // Limits the walk to records whose first `fields` key components equal those of the record buffer at
    // the next Start/StartAt call (0: no limit).
    void LimitRange(int fields);

    void Start();   // next reads the first record, previous the last
    void StartAt(); // next reads the first record at or after the key value in the buffer, previous the
                    // last at or before it
    // Next reads the record after the one at position, previous the one before it; kNotFound when no
    // record is at that position any more.
    int StartAfter(std::string_view position);

    int Next();
    int Previous();
    std::string Position() const; // of the record last read here; empty when none

    // Called by the file manager after it deleted record id through this cursor's connection: when nothing
    // else was written in between, the rows read ahead still follow the deleted one and stay valid.
    void CarryAcrossDelete(std::int64_t id, std::uint64_t generationBefore, std::uint64_t generationAfter);

private:
    int Read(bool forward);
    int Refill(OpenFileState& open, bool forward);
    void UseOrder(const KeyDefinition* key, bool unknown);

    FileManager& file_;
    std::unique_ptr<CursorState> state_;
};

} // namespace platform::store

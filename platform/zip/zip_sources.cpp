/*
 * Feeds each archive entry to the zip library through a callback source. For an entry the
 * EntryCompressor takes, the source waits for that entry's ready deflate stream, reports its
 * compressed size, method and CRC at stat so the library copies it instead of compressing it
 * again, and releases it once it has been written. Any other entry is read from its file with
 * stdio and compressed by the library. The library drives each source through stat, open, read,
 * close and finally free. Every failure text goes to the run's shared why string.
 */
#include "platform/zip/zip_sources.h"

#include <cstdio>
#include <cstring>

namespace platform::zip {

namespace {

// State of one entry's source; the library frees it through ZIP_SOURCE_FREE.
struct SourceState {
    // The compressor, entry, progress and why string are held by reference, so all of them must
    // outlive the source until the library frees it.
    EntryCompressor& compressor;
    const ZipEntry& entry;
    std::size_t index;
    RunProgress& progress;
    std::string& why;                            // the run's account of what failed
    const CompressedEntry* compressed = nullptr; // entries the compressor took
    // Filled when the stream is first taken, so stat can still report the compressed size after
    // Release has let the data go.
    std::uint64_t compressedSize = 0;            // kept when the data has gone
    bool released = false;
    bool encrypted = false;    // the compressor's data is encrypted already
    std::FILE* file = nullptr; // the others, read as the library asks
    std::uint64_t position = 0;
    zip_error_t error{};
};

// Records the text for the run and the code the library fetches through ZIP_SOURCE_ERROR, then
// returns the library's failure value.
zip_int64_t Fail(SourceState& state, int code, const std::string& why) {
    state.why = why;
    zip_error_set(&state.error, code, 0);
    return -1;
}

// Blocks in Wait only on the first call for this entry; later calls reuse the cached result and
// only report whether compression succeeded.
bool TakeCompressed(SourceState& state) {
    if (state.compressed == nullptr) {
        state.compressed = state.compressor.Wait(state.index);
        state.compressedSize = state.compressed->data.size();
    }
    return state.compressed->ok;
}

zip_int64_t Stat(SourceState& state, void* data, zip_uint64_t length) {
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state.error);
    if (st == nullptr)
        return -1;
    zip_stat_init(st);
    st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    // The file's own size and time; a compressed entry then overwrites the size with the
    // compressor's uncompressed count.
    st->mtime = state.entry.modified;
    st->size = state.entry.size;
    if (state.compressor.Takes(state.entry)) {
        if (!TakeCompressed(state))
            return Fail(state, ZIP_ER_READ, state.compressed->error);
        // Already deflated: the library copies the stream and adds only the encryption.
        st->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        st->size = state.compressed->size;
        st->comp_size = state.compressedSize;
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = state.compressed->crc;
        st->valid |= ZIP_STAT_ENCRYPTION_METHOD;
        st->encryption_method = state.encrypted ? ZIP_EM_AES_256 : ZIP_EM_NONE;
    }
    // The library expects the number of bytes filled in.
    return sizeof(zip_stat_t);
}

zip_int64_t Open(SourceState& state) {
    // Reset so that a reopened source starts again from the first byte.
    state.position = 0;
    state.progress.BeginEntry(state.entry.name, state.entry.size);
    if (state.compressor.Takes(state.entry))
        return TakeCompressed(state) ? 0 : Fail(state, ZIP_ER_READ, state.compressed->error);
    state.file = std::fopen(state.entry.path.c_str(), "rb");
    return state.file != nullptr ? 0 : Fail(state, ZIP_ER_OPEN, state.entry.path + ": cannot be opened");
}

zip_int64_t Read(SourceState& state, void* data, zip_uint64_t length) {
    if (state.file != nullptr) {
        const std::size_t got = std::fread(data, 1, length, state.file);
        // A short count without an error flag is the end of the file, passed on as a short or zero
        // read.
        if (got < length && std::ferror(state.file))
            return Fail(state, ZIP_ER_READ, state.entry.path + ": cannot be read");
        state.position += got;
        state.progress.EntryDone(state.position);
        return static_cast<zip_int64_t>(got);
    }
    // Serves the cached stream from the current position, at most length bytes per call.
    const std::vector<unsigned char>& bytes = state.compressed->data;
    const std::uint64_t left = bytes.size() - state.position;
    const std::uint64_t n = length < left ? length : left;
    if (n > 0)
        std::memcpy(data, bytes.data() + state.position, n);
    state.position += n;
    // Progress is scaled from compressed to uncompressed bytes: with 250 stream bytes for a
    // 1000-byte file, position 100 reports 400. An empty stream skips the scaling, which would
    // divide by zero.
    if (!bytes.empty())
        state.progress.EntryDone(state.compressed->size * state.position / bytes.size());
    return static_cast<zip_int64_t>(n);
}

// Runs twice, once on close and again from free; the cleared file pointer and the released flag
// keep the second call from closing or releasing anything again.
zip_int64_t Close(SourceState& state) {
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    // Written: the library keeps the source until the whole archive is done, the data need not wait.
    if (state.compressed != nullptr && state.compressed->ok && !state.released) {
        state.compressor.Release(state.index);
        state.released = true;
    }
    state.progress.EntryDone(state.entry.size);
    return 0;
}

zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& state = *static_cast<SourceState*>(userdata);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // Only plain reading is offered, so the library never asks for seeking or writing.
        return ZIP_SOURCE_SUPPORTS_READABLE;
    case ZIP_SOURCE_STAT:
        return Stat(state, data, length);
    case ZIP_SOURCE_OPEN:
        return Open(state);
    case ZIP_SOURCE_READ:
        return Read(state, data, length);
    case ZIP_SOURCE_CLOSE:
        return Close(state);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
        // Free closes first in case the library never sent close, then deletes the state the
        // source owned.
        Close(state);
        zip_error_fini(&state.error);
        delete &state;
        return 0;
    default:
        zip_error_set(&state.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

zip_source_t* EntrySource(zip_t* archive, EntryCompressor& compressor, const std::vector<ZipEntry>& entries,
                          std::size_t i, RunProgress& progress, std::string& why, bool encrypted) {
    // The state keeps entries[i] by reference, so the entries vector must not change while the
    // source lives.
    auto* state = new SourceState{compressor, entries[i], i, progress, why};
    state->encrypted = encrypted;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, &Callback, state);
    // The library never got the state, so it will never send free; the state is deleted here
    // instead.
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

} // namespace platform::zip

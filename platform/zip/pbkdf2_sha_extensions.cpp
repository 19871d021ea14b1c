/*
 * Computes the four 20-byte blocks of PBKDF2-HMAC-SHA1 with the x86 SHA instructions, keeping
 * message words in vector registers. Derive makes two passes of two blocks each. Each pass builds
 * U_1 from the salt and block number, then in every round hashes from the inner start, turns that
 * digest into the next message with MessageOf, hashes from the outer start and xors the result
 * into the block's total. Hash runs one compression as twenty groups of four steps through Groups.
 * The entry point checks CPUID once, and other architectures always answer false.
 */
#include "platform/zip/pbkdf2_sha_extensions.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <array>

namespace platform::zip {

namespace {

constexpr int kRounds = 1000;
// Two blocks per pass, so Derive makes two passes to produce four.
constexpr int kLanes = 2;
// Bits hashed by each hash of a round: the padded key's block and a 20-byte message.
constexpr int kHashedBits = (64 + 20) * 8;

bool HasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0)
        return false;
    // CPUID leaf 7 reports the SHA instructions in bit 29 of EBX; leaf 1 reports SSE4.1 and SSSE3
    // in bits 19 and 9 of ECX, needed for the extract and the byte shuffle.
    const bool sha = (b & (1u << 29)) != 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0)
        return false;
    const bool sse41 = (c & (1u << 19)) != 0;
    const bool ssse3 = (c & (1u << 9)) != 0;
    return sha && sse41 && ssse3;
}

struct Start {
    __m128i abcd;
    __m128i e;
};

// Lets these functions use the instructions without building the whole file for them; they are
// only reached after the CPUID check.
#define TAVLO_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

TAVLO_SHA_TARGET Start StartOf(const std::uint32_t h[5]) {
    // The first word in the highest lane, as the instructions take it.
    return {
        _mm_set_epi32(static_cast<int>(h[0]), static_cast<int>(h[1]), static_cast<int>(h[2]), static_cast<int>(h[3])),
        _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0)};
}

// Five groups of four rounds with the round function f, the message words rolling through w.
template <int F>
TAVLO_SHA_TARGET inline void Groups(int first, const __m128i& startE, __m128i (&abcd)[kLanes], __m128i (&saved)[kLanes],
                                    __m128i (&w)[kLanes][4]) {
    // Group g covers steps 4g to 4g+3; groups 0 to 3 use the words as given, and later groups
    // compute four new words from the previous four in w's ring.
    for (int g = first; g < first + 5; ++g) {
        for (int l = 0; l < kLanes; ++l) {
            __m128i e;
            if (g == 0) {
                e = _mm_add_epi32(startE, w[l][0]);
            } else {
                if (g >= 4) {
                    __m128i next = _mm_sha1msg1_epu32(w[l][g % 4], w[l][(g + 1) % 4]);
                    next = _mm_xor_si128(next, w[l][(g + 2) % 4]);
                    w[l][g % 4] = _mm_sha1msg2_epu32(next, w[l][(g + 3) % 4]);
                }
                // sha1nexte adds the rotated a kept from the group before to the new words, giving
                // the e the next four steps start from; group 0 adds the starting e instead.
                e = _mm_sha1nexte_epu32(saved[l], w[l][g % 4]);
            }
            saved[l] = abcd[l];
            abcd[l] = _mm_sha1rnds4_epu32(abcd[l], e, F);
        }
    }
}

// One hash block per lane from start over the message words w: the digest in abcd (first word highest) and e
// (in the highest lane, the others zero).
TAVLO_SHA_TARGET inline void Hash(const Start& start, __m128i (&w)[kLanes][4], __m128i (&abcd)[kLanes],
                                  __m128i (&e)[kLanes]) {
    __m128i saved[kLanes];
    for (int l = 0; l < kLanes; ++l)
        abcd[l] = start.abcd;
    // The template argument selects the round function and constant for each run of twenty steps.
    Groups<0>(0, start.e, abcd, saved, w);
    Groups<1>(5, start.e, abcd, saved, w);
    Groups<2>(10, start.e, abcd, saved, w);
    Groups<3>(15, start.e, abcd, saved, w);
    for (int l = 0; l < kLanes; ++l) {
        // Feed-forward: the last e comes from the saved a plus the start's e, and the other four
        // words get the start added.
        e[l] = _mm_sha1nexte_epu32(saved[l], start.e);
        abcd[l] = _mm_add_epi32(abcd[l], start.abcd);
    }
}

// The message words of a 20-byte message given as a digest: its five words, the padding, the length.
TAVLO_SHA_TARGET inline void MessageOf(const __m128i& abcd, const __m128i& e, __m128i (&w)[4]) {
    w[0] = abcd;
    // The padding bit sits in the word after the fifth digest word, right after the 20-byte
    // message.
    w[1] = _mm_or_si128(e, _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0));
    w[2] = _mm_setzero_si128();
    // The bit length in the lowest word: 672, the 64-byte key block plus the 20-byte message.
    w[3] = _mm_set_epi32(0, 0, 0, kHashedBits);
}

TAVLO_SHA_TARGET void Derive(const std::uint32_t innerState[5], const std::uint32_t outerState[5],
                             const unsigned char* salt, unsigned char* out) {
    const Start inner = StartOf(innerState);
    const Start outer = StartOf(outerState);
    // Reverses all 16 bytes, turning memory order into big-endian words with the first word in the
    // highest lane.
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    const __m128i saltWords = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(salt)), reverse);
    for (int pair = 0; pair < 4 / kLanes; ++pair) {
        __m128i w[kLanes][4];
        __m128i abcd[kLanes];
        __m128i e[kLanes];
        __m128i tAbcd[kLanes];
        __m128i tE[kLanes];
        // U_1: the salt and the block's number.
        for (int l = 0; l < kLanes; ++l) {
            const int index = pair * kLanes + l + 1;
            w[l][0] = saltWords;
            // The block number as a big-endian word after the 16 salt bytes, then the padding bit.
            w[l][1] = _mm_set_epi32(index, static_cast<int>(0x80000000u), 0, 0);
            w[l][2] = _mm_setzero_si128();
            w[l][3] = _mm_set_epi32(0, 0, 0, kHashedBits);
        }
        for (int round = 0; round < kRounds; ++round) {
            Hash(inner, w, abcd, e);
            for (int l = 0; l < kLanes; ++l)
                MessageOf(abcd[l], e[l], w[l]);
            Hash(outer, w, abcd, e);
            for (int l = 0; l < kLanes; ++l) {
                // Round 0 sets the total to U_1; each later round xors in U_j.
                tAbcd[l] = round == 0 ? abcd[l] : _mm_xor_si128(tAbcd[l], abcd[l]);
                tE[l] = round == 0 ? e[l] : _mm_xor_si128(tE[l], e[l]);
                MessageOf(abcd[l], e[l], w[l]);
            }
        }
        for (int l = 0; l < kLanes; ++l) {
            // Lane l of pass p writes block 2p+l: pass 1, lane 0 fills bytes 40 to 59 of out.
            unsigned char* block = out + 20 * (pair * kLanes + l);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block), _mm_shuffle_epi8(tAbcd[l], reverse));
            // e's word lies in the highest lane, index 3, and is written big-endian as bytes 16 to
            // 19.
            const auto last = static_cast<std::uint32_t>(_mm_extract_epi32(tE[l], 3));
            block[16] = static_cast<unsigned char>(last >> 24);
            block[17] = static_cast<unsigned char>(last >> 16);
            block[18] = static_cast<unsigned char>(last >> 8);
            block[19] = static_cast<unsigned char>(last);
        }
    }
}

} // namespace

bool DeriveWithShaExtensions(const std::uint32_t inner[5], const std::uint32_t outer[5], const unsigned char* salt,
                             unsigned char* out) {
    // Checked once, on the first call; the static's initialisation is thread-safe.
    static const bool available = HasShaExtensions();
    if (!available)
        return false;
    Derive(inner, outer, salt, out);
    return true;
}

} // namespace platform::zip

#else

namespace platform::zip {

// Off x86 this always answers false, so callers take the portable derivation.
bool DeriveWithShaExtensions(const std::uint32_t*, const std::uint32_t*, const unsigned char*, unsigned char*) {
    return false;
}

} // namespace platform::zip

#endif

/*
 * Converts text between UTF-8 and CP932 through iconv, measures and cuts text by its CP932 length,
 * and folds full-width ASCII to plain ASCII. Convert runs iconv in 256-byte chunks and, when
 * asked, skips and counts the bytes it cannot convert. Utf8_ToCp932 converts and converts back; on
 * a mismatch it goes character by character and names the offending characters in a thread_local
 * string that Cp932_Unwritable returns until the next call on the same thread. Fold_FullWidth
 * works on the raw bytes and does not use iconv.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// Converts as much as possible; returns the number of input bytes that had to be skipped
// (counted through skipped_bytes) and whether everything converted.
bool Convert(const char* to, const char* from, const std::string& in, std::string* out,
             size_t* skipped_bytes) {
    out->clear();
    if (skipped_bytes) *skipped_bytes = 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = true;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        // iconv moves src and dst forward as it works, so the bytes written before an error are
        // appended too.
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out->append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer is full, so the loop runs again with an empty buffer.
            if (errno == E2BIG) continue;
            ok = false;
            // Without a counter, conversion stops at the first error and out holds only what
            // converted before it.
            if (!skipped_bytes) break;
            // Skip one UTF-8 (or one CP932) character and go on counting.
            size_t step = 1;
            // The step comes from the UTF-8 lead byte: 0xE3 gives 3, and any byte below 0xC0,
            // including a stray continuation byte, gives 1.
            const unsigned char lead = static_cast<unsigned char>(*src);
            if (lead >= 0xF0)
                step = 4;
            else if (lead >= 0xE0)
                step = 3;
            else if (lead >= 0xC0)
                step = 2;
            // The step is clamped so that a sequence cut short at the end cannot move src past the
            // input.
            if (step > src_left) step = src_left;
            *skipped_bytes += step;
            src += step;
            src_left -= step;
        }
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

int Cp932_ByteLength(const std::string& utf8) {
    std::string converted;
    size_t skipped = 0;
    Convert("CP932", "UTF-8", utf8, &converted, &skipped);
    // A character CP932 cannot hold counts with its UTF-8 length, so a three-byte character that
    // does not convert adds 3.
    return static_cast<int>(converted.size() + skipped);
}

namespace {
// thread_local gives each thread its own last refusal.
thread_local std::string unwritable;

size_t Character_Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

const std::string& Cp932_Unwritable() { return unwritable; }

bool Utf8_ToCp932(const std::string& utf8, std::string* out) {
    unwritable.clear();
    std::string back;
    // Comparing the round trip with the input also rejects characters that convert but come back
    // as another character.
    if (Convert("CP932", "UTF-8", utf8, out, nullptr) &&
        Convert("UTF-8", "CP932", *out, &back, nullptr) && back == utf8) {
        return true;
    }
    // Character by character: each that does not come back as itself, named once (a few
    // are enough to find them all in the text).
    constexpr int kNamed = 16;
    std::vector<std::string> named;
    // Character_Length does not check that the continuation bytes exist; substr stops at the end
    // of the text.
    for (size_t at = 0; at < utf8.size();) {
        const size_t length = Character_Length(static_cast<unsigned char>(utf8[at]));
        const std::string one = utf8.substr(at, length);
        at += length;
        std::string bytes, again;
        if (Convert("CP932", "UTF-8", one, &bytes, nullptr) &&
            Convert("UTF-8", "CP932", bytes, &again, nullptr) && again == one) {
            continue;
        }
        // A repeated character is named only once; once 16 distinct characters are named, "」「…" is
        // added and the scan stops.
        if (std::find(named.begin(), named.end(), one) != named.end()) continue;
        if (named.size() == kNamed) {
            unwritable += "」「…";
            break;
        }
        unwritable += (named.empty() ? "" : "」「") + one;
        named.push_back(one);
    }
    // "?" keeps the name non-empty when the whole text fails even though every character passes on
    // its own.
    if (unwritable.empty()) unwritable = "?";
    return false;
}

std::string Cut_ToCp932Bytes(const std::string& utf8, size_t max_bytes) {
    size_t at = 0;
    size_t bytes = 0;
    while (at < utf8.size()) {
        const size_t length = Character_Length(static_cast<unsigned char>(utf8[at]));
        const int more = Cp932_ByteLength(utf8.substr(at, length));
        // The cut falls before the first character that would go over max_bytes, so a character is
        // never split.
        if (bytes + static_cast<size_t>(more) > max_bytes) break;
        bytes += static_cast<size_t>(more);
        at += length;
    }
    return utf8.substr(0, at < utf8.size() ? at : utf8.size());
}

bool Cp932_ToUtf8(const std::string& cp932, std::string* out) {
    return Convert("UTF-8", "CP932", cp932, out, nullptr);
}

std::string Fold_FullWidth(const std::string& utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = [&utf8](size_t at) { return static_cast<unsigned char>(utf8[at]); };
        // Both ranges are three-byte sequences: EF BC 81 … EF BD 9E and E3 80 80.
        if (i + 2 < utf8.size() && byte(i) == 0xEF &&
            (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) && (byte(i + 2) & 0xC0) == 0x80) {
            // Decodes the three bytes: EF BC 81 gives 0xF000|(0x3C<<6)|0x01 = 0xFF01, which
            // becomes 0x21 '!', and EF BD 9E gives 0xFF5E, which becomes '~'.
            const unsigned code = 0xF000u | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                folded += static_cast<char>(code - 0xFF01 + 0x21);
                i += 2;
                continue;
            }
        }
        // E3 80 80 is U+3000, the ideographic space.
        if (i + 2 < utf8.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            folded += ' ';
            i += 2;
            continue;
        }
        folded += utf8[i];
    }
    return folded;
}

// A table file's bytes as UTF-8 text (see the header).
#include "data/table_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/cp932.h"

namespace {

const char kEncodingWhy[] = "文字コードが UTF-8 でも CP932 でもないため読めません";
const char kUtf16Why[] = "UTF-16 として正しくない文字があるため読めません";

// Whether text is UTF-8 throughout (overlong forms and surrogates included: only CP932 is
// the other choice, and it never looks like UTF-8 for long).
bool Looks_Utf8(const char* text, size_t size, bool* ascii = nullptr) {
    if (ascii != nullptr) *ascii = true;
    size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, the common case.
        if (i + 8 <= size) {
            uint64_t word = 0;
            std::memcpy(&word, text + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        size_t follow = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (ascii != nullptr) *ascii = false;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        } else {
            return false;
        }
        if (i + follow >= size) return false;
        for (size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

// size bytes in code `from` into code `to`; false on a byte sequence not in `from`, or a
// character `to` has not.
bool Convert(const char* data, size_t size, const char* from, const char* to, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out->clear();
    out->reserve(size + 16);
    char* src = const_cast<char*>(data);
    size_t left = size;
    char buffer[4096];
    bool ok = true;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out->append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

bool From_Utf16(const char* data, size_t size, bool little, std::string* out) {
    return size % 2 == 0 && Convert(data, size, little ? "UTF-16LE" : "UTF-16BE", "UTF-8", out);
}

// UTF-16 without a byte-order mark: text most of whose characters are ASCII, so that one of
// each two bytes is mostly zero (a character such as 一 or the ideographic space has its
// zero in the other). 1 little-endian, 2 big-endian, 0 neither.
int Plain_Utf16(const std::string& raw) {
    if (raw.size() < 4 || raw.size() % 2 != 0) return 0;
    size_t zero_odd = 0, zero_even = 0;
    const size_t look = std::min<size_t>(raw.size(), 4096);
    for (size_t i = 0; i + 1 < look; i += 2) {
        zero_even += raw[i] == '\0' ? 1 : 0;
        zero_odd += raw[i + 1] == '\0' ? 1 : 0;
    }
    const size_t units = look / 2;
    if (zero_odd * 2 > units && zero_even * 2 < zero_odd) return 1;
    if (zero_even * 2 > units && zero_odd * 2 < zero_even) return 2;
    return 0;
}

// UTF-8 that is more likely CP932's half-width katakana: every byte past ASCII is one
// (A1…DF), four or more stand together (ﾃｽﾄｱ reads as "ýı" in UTF-8), and the UTF-8
// reading holds a character CP932 has not, which no CP932 file could have been saved from.
bool Kana_More_Likely(const std::string& raw) {
    size_t together = 0, longest = 0;
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            together = 0;
            continue;
        }
        if (c < 0xA1 || c > 0xDF) return false;
        longest = std::max(longest, ++together);
    }
    std::string unused;
    return longest >= 4 && !Convert(raw.data(), raw.size(), "UTF-8", "CP932", &unused);
}

}  // namespace

bool Decode_Table(const std::string& raw, TableEncoding* encoding, std::string* text,
                  const std::string** read, std::string* note, std::string* why) {
    *read = text;
    const bool bom16 = raw.size() >= 2 &&
                       (raw.compare(0, 2, "\xFF\xFE") == 0 || raw.compare(0, 2, "\xFE\xFF") == 0);
    const bool bom8 = raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0;
    TableEncoding as = *encoding;
    int plain16 = 0;
    bool converted = false;  // *text holds the CP932 reading already
    bool checked = false;    // raw is known to be UTF-8
    if (as == TableEncoding::GUESS) {
        plain16 = bom16 ? 0 : Plain_Utf16(raw);
        if (bom16 || plain16 != 0) {
            as = TableEncoding::UTF16;
        } else if (bom8) {
            as = TableEncoding::UTF8;
        } else if (bool ascii = true; Looks_Utf8(raw.data(), raw.size(), &ascii)) {
            as = TableEncoding::UTF8;
            checked = true;
            if (!ascii && Kana_More_Likely(raw) && Cp932_ToUtf8(raw, text)) {
                as = TableEncoding::CP932;
                converted = true;
                *note =
                    "文字コードは CP932 として読みました（UTF-8 としても読めますが、CP932 "
                    "にない文字になります）";
            }
        } else {
            as = TableEncoding::CP932;
        }
    }
    *encoding = as;
    bool ok = true;
    if (as == TableEncoding::UTF16) {
        if (bom16) {
            ok = From_Utf16(raw.data() + 2, raw.size() - 2, raw[0] == '\xFF', text);
        } else {
            if (plain16 == 0) plain16 = Plain_Utf16(raw) == 2 ? 2 : 1;
            ok = From_Utf16(raw.data(), raw.size(), plain16 == 1, text);
        }
        if (!ok) *why = kUtf16Why;
    } else if (as == TableEncoding::UTF8) {
        const size_t skip = bom8 ? 3 : 0;
        ok = checked || Looks_Utf8(raw.data() + skip, raw.size() - skip);
        if (ok && skip == 0) {
            *read = &raw;
        } else if (ok) {
            text->assign(raw, skip, std::string::npos);
        }
        if (!ok) *why = kEncodingWhy;
    } else if (!converted) {
        ok = Cp932_ToUtf8(raw, text);
        if (!ok) *why = kEncodingWhy;
    }
    if (!ok) return false;
    if ((*read)->find('\0') != std::string::npos) {
        *why = "文字でないものが含まれているため読めません";
        return false;
    }
    return true;
}

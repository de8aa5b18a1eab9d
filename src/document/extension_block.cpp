// The document file's extension block (see the header).
#include "document/extension_block.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Eight bytes without a terminating zero, so sizeof gives 8 and the version follows at offset 8.
const char kExtensionMagic[8] = {'P', 'l', 'o', 't', 'a', 'r', 'i', 'X'};
constexpr uint32_t kExtensionVersion = 1;
// Magic, version, payload length and CRC make 24 bytes, so the length sits at offset 12 and the
// CRC at 20.
constexpr size_t kHeaderBytes = 8 + 4 + 8 + 4;

// Writes the low width bytes of value, least significant first: 0x0102 with width 4 gives 02 01 00
// 00.
void Put(std::string* bytes, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Callers check that at + width lies within bytes before each read.
uint64_t Get(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= uint64_t(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]))
                 << (8 * i);
    }
    return value;
}

uint32_t Checksum(const char* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: a long payload goes in parts.
    while (size > 0) {
        // Parts of at most 2^30 bytes fit any uInt, and each call continues the running CRC.
        const uInt part = size > (uInt(1) << 30) ? (uInt(1) << 30) : static_cast<uInt>(size);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), part);
        data += part;
        size -= part;
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace

// Empty sections are left out, which readers take as absent; sections go in a fixed order, with
// the carried ones last and unchanged.
std::string Extension_Bytes(const ExtensionContent& content) {
    std::string payload;
    const struct {
        uint32_t tag;
        const std::string& bytes;
    } sections[] = {{kViewSection, content.view},          {kFormulaSection, content.formulas},
                    {kSliderSection, content.sliders},     {kAxisScaleSection, content.axis_scale},
                    {kSeriesErrorSection, content.errors}, {kUserMathSection, content.math},
                    {kRegionSection, content.regions}};
    for (const auto& section : sections) {
        if (section.bytes.empty()) continue;
        Put(&payload, section.tag, 4);
        Put(&payload, section.bytes.size(), 4);
        payload += section.bytes;
    }
    payload += content.carried;
    std::string block(kExtensionMagic, sizeof kExtensionMagic);
    Put(&block, kExtensionVersion, 4);
    Put(&block, payload.size(), 8);
    Put(&block, Checksum(payload.data(), payload.size()), 4);
    return block + payload;
}

// content is emptied first, so every result but Read leaves it empty, apart from a whole Newer
// block placed in carried.
ExtensionRead Read_Extension(const std::string& bytes, ExtensionContent* content) {
    *content = ExtensionContent();
    if (bytes.empty()) return ExtensionRead::Absent;
    // A block cut inside its magic is ours cut short; anything else there is not ours.
    const size_t magic = std::min(bytes.size(), sizeof kExtensionMagic);
    if (std::memcmp(bytes.data(), kExtensionMagic, magic) != 0) return ExtensionRead::NotOurs;
    // Also reached when a block shorter than eight bytes matches the start of the magic.
    if (bytes.size() < kHeaderBytes) return ExtensionRead::Damaged;
    const uint64_t length = Get(bytes, 12, 8);
    if (Get(bytes, 8, 4) > kExtensionVersion) {
        // Kept for the next save when it is as long as it says and fits one section.
        if (length == bytes.size() - kHeaderBytes && bytes.size() <= kMaxExtensionBytes / 2) {
            Put(&content->carried, kKeptBlockSection, 4);
            Put(&content->carried, bytes.size(), 4);
            content->carried += bytes;
        }
        return ExtensionRead::Newer;
    }
    // Version 0 counts as damage, as does a length that disagrees with the bytes present.
    if (Get(bytes, 8, 4) == 0 || length != bytes.size() - kHeaderBytes) {
        return ExtensionRead::Damaged;
    }
    const char* payload = bytes.data() + kHeaderBytes;
    if (Checksum(payload, static_cast<size_t>(length)) != Get(bytes, 20, 4)) {
        return ExtensionRead::Damaged;
    }
    // Sections go into a local copy, so a damaged section leaves content empty rather than half
    // filled.
    ExtensionContent read;
    for (size_t at = kHeaderBytes; at < bytes.size();) {
        if (bytes.size() - at < 8) return ExtensionRead::Damaged;
        const uint32_t tag = static_cast<uint32_t>(Get(bytes, at, 4));
        const uint64_t size = Get(bytes, at + 4, 4);
        at += 8;
        if (size > bytes.size() - at) return ExtensionRead::Damaged;
        // A known tag seen twice keeps its last section.
        if (tag == kViewSection) {
            read.view.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kFormulaSection) {
            read.formulas.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kSliderSection) {
            read.sliders.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kSeriesErrorSection) {
            read.errors.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kUserMathSection) {
            read.math.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kRegionSection) {
            read.regions.assign(bytes, at, static_cast<size_t>(size));
        } else if (tag == kAxisScaleSection) {
            read.axis_scale.assign(bytes, at, static_cast<size_t>(size));
        } else {
            // An unknown tag is kept with its 8-byte tag and length, including a kKeptBlockSection
            // read back from an earlier save.
            read.carried.append(bytes, at - 8, static_cast<size_t>(size) + 8);
        }
        at += static_cast<size_t>(size);
    }
    *content = std::move(read);
    return ExtensionRead::Read;
}

#pragma once

#include <cstddef>
#include <cstdint>

// The viewer's skin pack file (ResQM.dll), all integers little-endian:
//
//   header, 32 bytes
//     0  8 bytes  magic "VDSKPACK"
//     8  u32      format version (1)
//    12  u32      entry count
//    16  u32      total file size in bytes
//    20  u32      company/product number handed to the video surface
//    24  u32      CRC-32 of the whole file with these four bytes read as zero
//    28  u32      reserved, 0
//   entry table, entry count x 40 bytes, right after the header
//     0  u32      resource number (unique)
//     4  u16      kind: 1 rectangle, 2 bitmap, 3 button
//     6  u16      picture count: 0 for a rectangle, 1 for a bitmap, 4 for a
//                 button (normal, hover, pressed, disabled)
//     8  4 x i32  rectangle left, top, right, bottom
//    24  u32      offset of the first picture record in the file (0 if none)
//    28  u32      byte length of the entry's picture records together
//    32  8 bytes  reserved, 0
//   picture records, back to back per entry
//     0  u16      width (1..4096)
//     2  u16      height (1..4096)
//     4  u16      palette entries (1..256)
//     6  u8       pixel coding: 1 = PackBits over the rows of 8-bit indices
//     7  u8       reserved, 0
//     8  u32      coded pixel length
//    12  palette entries x u32 colour 0xAARRGGBB
//        coded pixels: width x height indices, rows top-down, no padding
namespace vordel::skinpack {

inline constexpr char kMagic[8] = {'V', 'D', 'S', 'K', 'P', 'A', 'C', 'K'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kEntrySize = 40;
inline constexpr std::size_t kPictureHeaderSize = 12;
inline constexpr std::size_t kCrcOffset = 24;
inline constexpr std::uint32_t kMaxSide = 4096;
inline constexpr std::uint8_t kCodingPackBits = 1;
// A pack larger than this is refused before it is read.
inline constexpr std::uint64_t kMaxFileSize = 64u * 1024u * 1024u;

enum class EntryKind : std::uint16_t { Rect = 1, Bitmap = 2, Button = 3 };

// Results of opening a pack; also the codes BLDAPI_Initialize returns.
enum class PackError : std::uint32_t {
    None = 0,
    FileNotFound = 1,    // no file under the resolved name
    BadMagic = 2,        // not a skin pack
    BadVersion = 3,      // a pack of a format version this library cannot read
    Truncated = 4,       // shorter than its header or its declared size
    BadChecksum = 5,     // CRC-32 does not match: damaged content
    BadLayout = 6,       // inconsistent table or picture records
    BadArgument = 7,     // no file name given
    ReadError = 8,       // the file exists but cannot be read (a folder, no permission, too large)
};

} // namespace vordel::skinpack

#pragma once
#include <cstddef>
#include <cstdint>

/// Every memory and size budget of the app in one place, each with its reason. What comes
/// from the network is untrusted: a feed or a picture may hold or declare any size, so each
/// input is bounded before it is kept; and every cache is bounded, so that a long feed cannot
/// grow one without end during a run.
namespace tc {

// What the network may hand the app.

/// The most a reply body may hold. A feed is tens of kilobytes; anything larger is refused
/// while it arrives, so that a hostile server cannot fill memory.
inline constexpr std::size_t kMaxBodyBytes = 4u << 20;

/// The most a picture may declare per side, checked on the header that the decoder itself
/// has just read, before any pixel memory is taken: a header of a few bytes can declare a
/// picture of gigabytes.
inline constexpr std::uint32_t kMaxPictureSide = 16384;

/// The longest texture side where the renderer states no limit: pictures are reduced to it.
inline constexpr std::uint32_t kMaxTextureSide = 16384;

// The memory of all the pictures of a run together, in four parts, so that no stage can
// starve the one that frees it. At a pixel density of 1 they come to 92 MiB, and the kept
// pixels are held twice at most while they go up as textures: with the rest of the app
// (about 72 MiB with the demo) a run stays under 200 MiB whatever the feed's links hold. A
// picture waits for its share while others hold it, and one that alone would take more than
// a part is refused with the reason.

/// The bodies of pictures in flight together, and so the most one body may hold: a large
/// photo or chart takes a few MiB. A transfer that cannot get its share for more bytes now
/// pauses until another picture gives its share back.
inline constexpr std::size_t kPictureBodyBytes = 24u << 20;

/// The decoders' working memory (a progressive JPEG's coefficients, the reducer's rows and
/// sums, libpng's and giflib's buffers) with the pixels they decode, while they decode.
inline constexpr std::size_t kPictureDecodeBytes = 32u << 20;

/// The pixels kept as textures at a pixel density of 1, at 4 bytes a pixel; it grows with
/// the square of the density, as the pictures do. Pictures are decoded at the display's
/// size, so that only a hostile or very long feed comes near it; then the textures not drawn
/// lately give their room to the pictures a screen draws, and are decoded again from their
/// kept bodies when drawn again.
inline constexpr std::size_t kPictureKeptBytes = 32u << 20;

/// The bodies kept to decode a picture again once its texture has given its room to others:
/// only bodies smaller than their pixels are kept, so that the 39 links' charts and photos
/// of a hundred kilobytes or so all fit. A picture whose body is not kept keeps its texture.
inline constexpr std::size_t kPictureKeptBodyBytes = 4u << 20;

/// The largest PNG chunk read into memory. Drawing reads no chunk larger than a palette's
/// 768 bytes (the image data is read a few kilobytes at a time), and passes over texts,
/// colour profiles and the like unread.
inline constexpr std::size_t kMaxPngChunkBytes = 64u << 10;

/// Bytes of pixels uploaded as textures in one frame, so that pictures arriving together
/// never stall the frame loop.
inline constexpr std::size_t kUploadBytesPerFrame = 4u << 20;

/// The longest link handed to the system's browser. No publisher's link needs more, and
/// browsers and their openers cut or refuse longer ones.
inline constexpr std::size_t kMaxLinkBytes = 2048;

// Caches kept between frames.

/// Memory for text layouts remembered between frames, and again for where they were last
/// found; past it, the layouts not drawn in the last two frames go. The recent ones stay whatever they take, so that a screen never has
/// to lay out all its texts again in every frame.
inline constexpr std::size_t kLayoutBytes = 64u << 20;

/// Bytes of rendered text kept as textures: some pages of the news magazine. Lines drawn in
/// the last two frames stay whatever they take.
inline constexpr std::size_t kTextCacheBytes = 48u << 20;

/// Bytes of rotated texts kept as textures, each turned once: a few pages of turned lines.
/// Those drawn in the last two frames stay whatever they take.
inline constexpr std::size_t kRotatedTextBytes = 32u << 20;

/// Bytes of rotated texts' turned pictures uploaded as textures in one frame, when they are
/// turned in the background: about a millisecond of copying, so that the picture of a long
/// text, megabytes at a high density, goes up over a few frames instead of stalling one.
inline constexpr std::size_t kTurnedUploadBytesPerFrame = 4u << 20;

/// Bytes of tiles of scrolled content kept as textures: a few displays of them at the
/// highest density. Tiles drawn in the last two frames stay whatever they take.
inline constexpr std::size_t kTileBytes = 48u << 20;

/// Word widths cached per face before the cache is emptied and starts again: a feed may
/// hold any number of distinct words.
inline constexpr std::size_t kCachedWordWidths = 20000;

/// Lines of more bytes than this are cut to the part that can fall on the display before
/// they are rasterised: a feed text may be megabytes long, and the texture of its whole line
/// would take gigabytes. Shorter lines are drawn whole, with their exact kerning.
inline constexpr std::size_t kWholeLineBytes = 256;

/// Long lines whose visible parts are remembered; past this, those not drawn in the last two
/// frames are forgotten.
inline constexpr std::size_t kRememberedLineParts = 256;

}  // namespace tc

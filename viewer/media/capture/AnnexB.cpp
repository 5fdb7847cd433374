/*
 * Splits H.264 Annex B access units into NAL units by scanning for 00 00 01, collects the sequence
 * and picture parameter sets for an MP4 decoder configuration, and asks FFmpeg's H.264 parser for
 * the picture size.
 */
#include "viewer/media/capture/AnnexB.h"

#include "viewer/media/capture/FfmpegPointers.h"

#include <algorithm>

namespace vordel::capture {

namespace {

// Offset just past the next 00 00 01 at or after `from`, or the size when there is none.
std::size_t nextStart(std::span<const std::uint8_t> data, std::size_t from)
{
    for (std::size_t i = from; i + 3 <= data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i + 3;
    }
    return data.size();
}

} // namespace

std::vector<std::span<const std::uint8_t>> nalUnits(std::span<const std::uint8_t> accessUnit)
{
    // Bytes before the first start code are skipped; with no start code at all the result is
    // empty.
    std::vector<std::span<const std::uint8_t>> units;
    std::size_t begin = nextStart(accessUnit, 0);
    while (begin < accessUnit.size()) {
        const std::size_t following = nextStart(accessUnit, begin);
        // The next unit's start code (and any zero bytes before it) is not part of this one.
        std::size_t end = following == accessUnit.size() ? following : following - 3;
        // Trimming trailing zeros also removes the first 0 of a four-byte start code, and empty
        // units are skipped; 00 00 00 01 67 AA 00 00 01 68 BB gives the units 67 AA and 68 BB.
        while (end > begin && accessUnit[end - 1] == 0)
            --end;
        if (end > begin)
            units.push_back(accessUnit.subspan(begin, end - begin));
        begin = following;
    }
    return units;
}

std::vector<std::uint8_t> parameterSets(std::span<const std::uint8_t> accessUnit)
{
    std::vector<std::uint8_t> sets;
    bool sequence = false;
    bool picture = false;
    for (const auto nal : nalUnits(accessUnit)) {
        const int type = nalType(nal);
        if (type != kNalSequenceParameterSet && type != kNalPictureParameterSet)
            continue;
        // Repeated sets are all kept in order; the result is cleared unless at least one of each
        // type was seen.
        sequence = sequence || type == kNalSequenceParameterSet;
        picture = picture || type == kNalPictureParameterSet;
        sets.insert(sets.end(), {0, 0, 0, 1});
        sets.insert(sets.end(), nal.begin(), nal.end());
    }
    if (!sequence || !picture)
        sets.clear();
    return sets;
}

std::optional<PictureDimensions> pictureDimensions(std::span<const std::uint8_t> accessUnit)
{
    // The padded size must still fit the int length FFmpeg takes.
    if (accessUnit.empty() || accessUnit.size() > static_cast<std::size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return std::nullopt;
    ParserPtr parser(av_parser_init(AV_CODEC_ID_H264));
    CodecContextPtr context(avcodec_alloc_context3(nullptr));
    if (!parser || !context)
        return std::nullopt;
    // Tells the parser the buffer holds whole frames, so a single parse call is enough.
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    // Parsers read a little past the end: give them FFmpeg's zero padding.
    std::vector<std::uint8_t> padded(accessUnit.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::copy(accessUnit.begin(), accessUnit.end(), padded.begin());
    std::uint8_t* out = nullptr;
    int outSize = 0;
    av_parser_parse2(parser.get(), context.get(), &out, &outSize, padded.data(), static_cast<int>(accessUnit.size()),
                     AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    // A non-positive size means the parser found no picture size.
    if (parser->width <= 0 || parser->height <= 0)
        return std::nullopt;
    return PictureDimensions{parser->width, parser->height};
}

} // namespace vordel::capture
